// The 80 built-in coefficient sets: every combination of speaker keys 5, 10,
// 15, 20, 30, azimuth keys 5, 7, 9, 11 (angles 30, 40, 50, 60 degrees) and
// alpha keys 0, 2, 4, 6, stored in the order speaker key 10, 15, 20, 30, 5;
// within it azimuth keys ascending; within those alpha keys 2, 4, 6, 0. The
// database sorts them as it inserts them. Every record has length 512, gain
// 1 and both reserved words 0; samples 0 and 511 of each response are 0, and
// samples 512 to 1023 are all 0. The values are generated: tools/filter_tables
// says how they were designed, and so do the records' notes.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/data/coefficient_set.h"

inline constexpr int32_t BuiltInCoefficientSetCount = 80;

extern const CoefficientSet BuiltInCoefficientSets[BuiltInCoefficientSetCount];

// FNV-1a (64 bits) of the array's bytes, as the generator wrote them.
extern const uint64_t BuiltInCoefficientSetsChecksum;
