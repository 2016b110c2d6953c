// The head-response sets of the speaker virtualizer: 12 sets, one for each
// filter family t = 0 to 2 and variant v = 0 to 3 (head set t/v). A set is
// five consecutive tables of 1024 samples:
//
//   h0  front pair, same side (left input to left output, right to right)
//   h1  front pair, other side (right input to left output, left to right)
//   h2  centre, to both outputs
//   h3  surround pair, same side
//   h4  surround pair, other side
//
// The four variants of a family hold the same h2, h3 and h4 and differ in
// the front pair only. The values are generated: tools/filter_tables says
// how they were designed.
#pragma once

#include <cstdint>

inline constexpr int32_t HeadFamilyCount = 3;
inline constexpr int32_t HeadVariantCount = 4;
inline constexpr int32_t HeadTableCount = 5;
inline constexpr int32_t HeadTableLength = 1024;

struct HeadResponseSet {
  float table[HeadTableCount][HeadTableLength];  // h0 .. h4
};

extern const HeadResponseSet HeadResponseSets[HeadFamilyCount][HeadVariantCount];

// FNV-1a (64 bits) of the array's bytes, as the generator wrote them.
extern const uint64_t HeadResponseSetsChecksum;
