// One coefficient set of the stereo virtualizer's database: a pair of
// responses for one loudspeaker arrangement (speaker key), one virtual
// position (azimuth key, angle) and one processing strength (alpha key).
// The record has a fixed layout with no gaps, used alike for the built-in
// data and for every copy the database keeps.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int32_t CoefficientSetTextLength = 256;
inline constexpr int32_t CoefficientSetMaxLength = 1024;

struct CoefficientSet {
  char name[CoefficientSetTextLength];  // zero-terminated display name; nothing reads it
  char note[CoefficientSetTextLength];  // zero-terminated design note; nothing reads it
  int32_t reserved1;                    // 0 in every record
  int32_t speakerKey;                   // first sort key
  int32_t reserved2;                    // 0 in every record
  int32_t angle;                        // degrees; decides a speaker's default azimuth
  int32_t length;                       // taps of each response, at most 1024
  int32_t azimuthKey;                   // second sort key; -1: every azimuth of its speaker
  int32_t alphaKey;                     // third sort key
  float gain;                           // applied to both responses when the set is stored
  float responseA[CoefficientSetMaxLength];  // same side: left input to left output
  float responseB[CoefficientSetMaxLength];  // other side: left input to right output
};

static_assert(sizeof(CoefficientSet) == 8736, "the record has no gaps");
static_assert(offsetof(CoefficientSet, note) == 256);
static_assert(offsetof(CoefficientSet, reserved1) == 512);
static_assert(offsetof(CoefficientSet, speakerKey) == 516);
static_assert(offsetof(CoefficientSet, reserved2) == 520);
static_assert(offsetof(CoefficientSet, angle) == 524);
static_assert(offsetof(CoefficientSet, length) == 528);
static_assert(offsetof(CoefficientSet, azimuthKey) == 532);
static_assert(offsetof(CoefficientSet, alphaKey) == 536);
static_assert(offsetof(CoefficientSet, gain) == 540);
static_assert(offsetof(CoefficientSet, responseA) == 544);
static_assert(offsetof(CoefficientSet, responseB) == 4640);
