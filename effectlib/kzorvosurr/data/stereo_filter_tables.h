// The stereo filter tables of the stereo filter stage: five tables, index 0
// to 4, of 512 samples: samples 0 to 255 are response A (same side), 256 to
// 511 response B (other side). The first and the last sample of each
// response are 0. The values are generated: tools/filter_tables says how
// they were designed.
#pragma once

#include <cstdint>

inline constexpr int32_t StereoFilterTableCount = 5;
inline constexpr int32_t StereoFilterResponseLength = 256;
inline constexpr int32_t StereoFilterTableLength = 2 * StereoFilterResponseLength;

extern const float StereoFilterTables[StereoFilterTableCount][StereoFilterTableLength];

// FNV-1a (64 bits) of the array's bytes, as the generator wrote them.
extern const uint64_t StereoFilterTablesChecksum;
