// The tail pairs of the speaker virtualizer, one per filter family: a left
// and a right response that continue the head sets from tap 1024 to tap
// 4095, so 3072 samples of each are read. Family 0 stores 7168 samples per
// side, of which only the first 3072 are read; families 1 and 2 store
// exactly 3072. The values are generated: tools/filter_tables says how they
// were designed.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/data/head_response_sets.h"

inline constexpr int32_t TailReadLength = 3072;
inline constexpr int32_t TailFamily0Length = 7168;

extern const float TailResponsesFamily0[2][TailFamily0Length];  // left, right
extern const float TailResponsesFamily1[2][TailReadLength];
extern const float TailResponsesFamily2[2][TailReadLength];

struct TailResponsePair {
  const float* left;
  const float* right;
  int32_t storedLength;
};

extern const TailResponsePair TailResponsePairs[HeadFamilyCount];

// FNV-1a (64 bits) of the bytes of the three arrays, family 0 first.
extern const uint64_t TailResponsesChecksum;
