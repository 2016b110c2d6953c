// The header of every FFT plan. It starts at the first 32-byte boundary of
// the plan's block; the tables its pointers name follow it in the same block.
// Nothing writes the header between create and destroy, so any number of
// transforms may read one plan at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/dsp.h"

inline constexpr int32_t FftPlanIdComplex = 5;
inline constexpr int32_t FftPlanIdReal = 6;
inline constexpr int32_t FftPlanIdDestroyed = 0;

inline constexpr int32_t FftMaxDepth = 3;

struct FftPlanRecord {
  int32_t id;            // 5 complex on split arrays, 6 real, 0 once destroyed
  int32_t order;         // log2 of the length N
  int32_t scaleForward;  // 1: the forward result is multiplied by scaleFactor
  int32_t scaleInverse;  // 1: the inverse result is multiplied by scaleFactor
  float scaleFactor;     // 0 when no direction is scaled
  int32_t hint;          // the create call's fourth argument, unused
  int32_t workBytes;     // scratch bytes one transform call needs; 0: none
  int32_t owned;         // 1: destroy frees the block
  int32_t* bitReverseTable;
  float* twiddles;
  float* combineTwiddles;     // radix-2 combine of 1024-point chunks
  float* crossBlockTwiddles;  // always null: no plan combines 16384-point blocks
  float* splitTwiddles;       // real plans: spectrum split
  float* mergeTwiddles;       // real plans: inverse merge
  float* columnTwiddles[FftMaxDepth];  // four-step column transforms, per depth
  float* crossTwiddles[FftMaxDepth];   // four-step twiddles between rows and columns
  // Plan byte counts reserve 136 bytes for the header.
  uint8_t reserved[8];
};

inline constexpr int32_t FftPlanHeaderBytes = 136;

static_assert(sizeof(FftPlanRecord) == FftPlanHeaderBytes);
static_assert(offsetof(FftPlanRecord, id) == 0);
static_assert(offsetof(FftPlanRecord, order) == 4);
static_assert(offsetof(FftPlanRecord, scaleForward) == 8);
static_assert(offsetof(FftPlanRecord, scaleInverse) == 12);
static_assert(offsetof(FftPlanRecord, scaleFactor) == 16);
static_assert(offsetof(FftPlanRecord, hint) == 20);
static_assert(offsetof(FftPlanRecord, workBytes) == 24);
static_assert(offsetof(FftPlanRecord, owned) == 28);
static_assert(offsetof(FftPlanRecord, bitReverseTable) == 32);
static_assert(offsetof(FftPlanRecord, twiddles) == 40);
static_assert(offsetof(FftPlanRecord, combineTwiddles) == 48);
static_assert(offsetof(FftPlanRecord, crossBlockTwiddles) == 56);
static_assert(offsetof(FftPlanRecord, splitTwiddles) == 64);
static_assert(offsetof(FftPlanRecord, mergeTwiddles) == 72);
static_assert(offsetof(FftPlanRecord, columnTwiddles) == 80);
static_assert(offsetof(FftPlanRecord, crossTwiddles) == 104);
