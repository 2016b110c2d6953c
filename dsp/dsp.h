// The primitives library: aligned memory, vector fill, complex and real FFTs,
// FIR and IIR filters.
//
// Every operation below is an entry point that reads CpuVariantIndex at each
// call and continues in that column of CpuVariantTable with its arguments
// unchanged. Column 0 is the x86-64 baseline build and the one that runs
// unless a caller picks another column before making its first record.
//
// Conventions shared by all operations:
// - Results are int32 status codes (negative: error, nothing was done; 0:
//   success; positive: warning, the request was carried out).
// - Arguments are checked before anything is touched, and the first failing
//   check gives the status: filter operations check their pointers, then the
//   length, then the record's tag; transforms check the plan pointer, then the
//   plan's id, then the data pointers.
// - A create call writes its out pointer only on success; on failure nothing
//   stays allocated.
// - Records (plans, filter states) are laid out for the column that made them
//   and are used only with that column's operations.
// - No operation takes a lock or keeps state between calls; a plan may be read
//   by several transforms at once, each with its own work buffer.
#pragma once

#include <cstdint>

// ---- Status codes ----------------------------------------------------------
// Each operation below lists every status it returns today, in the order of
// its checks.
inline constexpr int32_t StatusOk = 0;
inline constexpr int32_t ErrSize = -6;                     // length or count <= 0
inline constexpr int32_t ErrNullPointer = -8;              // required pointer null
inline constexpr int32_t ErrNoMemory = -9;                 // allocation failed
inline constexpr int32_t ErrZeroLeadingCoefficient = -10;  // IIR a0 == 0
inline constexpr int32_t ErrOrderRange = -15;              // FFT order outside 0..30
inline constexpr int32_t ErrScaleOption = -16;             // not 1, 2, 4 or 8
inline constexpr int32_t ErrTagMismatch = -17;             // record of another family
inline constexpr int32_t ErrIirOrder = -25;                // IIR order <= 0
inline constexpr int32_t ErrFirTapCount = -26;             // FIR tap count <= 0
inline constexpr int32_t WarnOtherVendor = 20;             // column set; other vendor
inline constexpr int32_t WarnCpuCodeRejected = 21;         // code unknown; column kept
// The two warnings come from the column selection (cpu_variant_select.h); no
// operation below returns them.

// ---- FFT scale options -----------------------------------------------------
// Forward and inverse results are unnormalised unless the option scales them.
inline constexpr int32_t FftScaleForward = 1;  // forward result times 1/N
inline constexpr int32_t FftScaleInverse = 2;  // inverse result times 1/N
inline constexpr int32_t FftScaleSqrt = 4;     // both directions times 1/sqrt(N)
inline constexpr int32_t FftScaleNone = 8;

// ---- Records ---------------------------------------------------------------
// Opaque to callers: made by a create call, released by the matching destroy.
struct FftPlanRecord;
struct FirState;
struct IirState;

// ---- Dispatch --------------------------------------------------------------
inline constexpr int32_t CpuVariantGeneric = 0;  // x86-64 baseline (SSE2)
inline constexpr int32_t CpuVariantSse3 = 1;
inline constexpr int32_t CpuVariantSsse3 = 2;
inline constexpr int32_t CpuVariantSse4 = 3;     // the SSSE3 code, own copy

inline constexpr int32_t CpuVariantColumns = 4;
inline constexpr int32_t CpuVariantRows = 41;

// A code pointer of the table; each row's entry point casts it back to the
// operation's own signature.
using CpuVariantEntry = void (*)();

// The column every entry point uses; 0 at load.
extern int32_t CpuVariantIndex;

// Rows 0..16 are the operations below, one column per processor class.
// Rows 17..40 hold the 1- to 8-point transform kernels, two rows (plain,
// scaled) per family and column; in those rows entry k is the kernel of
// order k, not a column.
extern const CpuVariantEntry CpuVariantTable[CpuVariantRows][CpuVariantColumns];

// ---- Memory ----------------------------------------------------------------
// A block of count floats at a 32-byte boundary, uninitialised; null for a
// count <= 0 or when memory runs out. Release it with AlignedFree only. No
// status.
float* AlignedAllocFloats(int32_t count);
// Releases a block of this library's allocators; null is ignored. No status.
void AlignedFree(void* block);

// ---- Vector fill -----------------------------------------------------------
// Sets count floats to +0.0. Every column: ErrNullPointer (destination
// null), ErrSize (count <= 0), else StatusOk.
int32_t ZeroFloats(float* destination, int32_t count);

// ---- Complex FFT on split real/imaginary arrays ----------------------------
// A plan for N = 2^order points (order 0..27) with one scale option; hint is
// stored and not used. ErrNullPointer (out null), ErrOrderRange (order
// outside 0..30), ErrScaleOption (not 1, 2, 4 or 8), ErrNoMemory (in column
// 0 for orders 28 to 30, whose byte counts do not fit 32 bits, and in every
// column for an allocation that fails), else StatusOk.
int32_t ComplexFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                         int32_t hint);
// X[k] = sum x[n] exp(-2 pi i n k / N), times the plan's forward factor.
// Input and output in natural order. Each destination array is either its own
// source array (in place) or overlaps no source array. work may be null,
// and the transform then allocates what it needs for the call; a caller
// buffer is used from its first 32-byte boundary. Column 0 needs no work
// buffer up to 4096 points and at most 32768 bytes above, so 32768 + 32
// bytes always suffice there; 512 points never allocate.
// Columns 1 to 3 need 8N bytes (plus 32 for the alignment) from 16 points
// up to their direct limits (2^16 and 2^17 points), and at most that above.
// ErrNullPointer (plan null), ErrTagMismatch (not a complex plan),
// ErrNullPointer (a data array null), ErrNoMemory (the plan needs a work
// buffer, none is given and none can be allocated), else StatusOk.
int32_t ComplexFftForward(const float* srcRe, const float* srcIm, float* dstRe,
                          float* dstIm, const FftPlanRecord* plan, uint8_t* work);
// Every column: ErrNullPointer (plan null), ErrTagMismatch (not a complex
// plan, or destroyed already), else StatusOk.
int32_t ComplexFftDestroy(FftPlanRecord* plan);

// ---- Real FFT --------------------------------------------------------------
// A plan for N = 2^order real points (order 0..27 in every column) with one
// scale option; hint is stored and not used. ErrNullPointer (out null),
// ErrOrderRange (order outside 0..30), ErrScaleOption (not 1, 2, 4 or 8),
// ErrNoMemory (orders 28 to 30, whose plan would exceed INT32_MAX bytes or
// whose complex part 2^27 points, and an allocation that fails), else
// StatusOk.
int32_t RealFftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                      int32_t hint);
// Forward: X[k] = sum x[n] exp(-2 pi i n k / N), k = 0..N/2, times the plan's
// forward factor. The spectrum is N floats: R0, R1, I1, ..., R(N/2-1),
// I(N/2-1), R(N/2) (N = 1: R0; N = 2: R0, R1).
// Inverse: x[n] = sum over all N bins of X[k] exp(+2 pi i n k / N) (the upper
// half the conjugate of the lower), times the plan's inverse factor: without
// scaling a round trip returns N x; with FftScaleInverse or FftScaleSqrt x.
// src and dst are the same array or do not overlap; in place gives the same
// bits as out of place, and the inverse leaves a distinct src unchanged.
// ErrNullPointer (plan null), ErrTagMismatch (not a real plan),
// ErrNullPointer (an array null), ErrNoMemory (a needed work buffer cannot
// be allocated), else StatusOk;
// nothing is written on failure. work may be null, and the transform then
// allocates what it needs for the call; a caller buffer is used from its
// first 32-byte boundary. Column 0 needs none up to 8192 points and at most
// 32768 bytes above, so 32768 + 32 bytes always suffice there. Several
// threads may use one plan at once, each with its own arrays and work buffer.
int32_t RealFftForward(const float* src, float* dst, const FftPlanRecord* plan,
                       uint8_t* work);
int32_t RealFftInverse(const float* src, float* dst, const FftPlanRecord* plan,
                       uint8_t* work);
// ErrNullPointer (plan null), ErrTagMismatch (anything but a real plan, left
// as it is), else StatusOk.
int32_t RealFftDestroy(FftPlanRecord* plan);

// ---- FIR filter ------------------------------------------------------------
// y[t] = sum h[k] x[t-k], k = 0..tapCount-1; the inputs before a call come
// from the filter's history, so calls of any lengths in a row give the output
// of one long call (up to rounding). delayLine holds the tapCount most recent
// past inputs, newest first, or is null for silence. ErrNullPointer (out or
// taps), ErrFirTapCount (tapCount <= 0), ErrOrderRange (2^29 taps or more),
// ErrNoMemory, else StatusOk; nothing stays allocated on failure. Filters of
// 64 taps or more run calls longer than 511 samples by FFT overlap-save. The
// filter allocates nothing after creation.
int32_t FirCreate(FirState** out, const float* taps, int32_t tapCount,
                  const float* delayLine);
// ErrNullPointer (state, src, dst), ErrSize (length <= 0), ErrTagMismatch
// (not a FIR record, or a multi-rate record it refuses), else StatusOk;
// nothing is written on failure. src and dst must not overlap.
// Multi-rate records (made outside the library) are processed too: length
// then counts steps.
int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state);
// ErrNullPointer (state null), ErrTagMismatch (anything but a FIR record),
// else StatusOk.
int32_t FirDestroy(FirState* state);

// ---- IIR filter ------------------------------------------------------------
// A recursive filter of order N >= 1 in transposed direct form II:
// y[n] = (sum_k bk x[n-k] - sum_(k>=1) ak y[n-k]) / a0.
// taps: b0..bN then a0..aN (2N + 2 floats); delayLine: the starting state
// (N floats) or null for silence. The coefficients are the taps times 1/a0.
// Every column: ErrNullPointer (taps, then out null), ErrIirOrder (N <= 0),
// ErrNoMemory (the allocation fails, or the record would exceed 2^31 - 1
// bytes), ErrZeroLeadingCoefficient (a0 equal to 0; NaN and infinities are
// accepted), else StatusOk. The record is laid out for the column that made
// it and is processed only by that column.
int32_t IirCreate(IirState** out, const float* taps, int32_t order,
                  const float* delayLine);
// length samples through the filter; the state carries over, so consecutive
// calls act as one signal (up to rounding). Any alignment; out of place the
// arrays do not overlap. Allocates nothing; one record serves one caller at
// a time. Every column: ErrNullPointer (state, src, dst null; in place the
// state, then data), ErrSize (length <= 0), ErrTagMismatch (not an IIR
// record), with nothing touched, else StatusOk. Also runs II02 records
// (biquad cascades), which no operation here makes.
int32_t IirProcess(const float* src, float* dst, int32_t length, IirState* state);
int32_t IirProcessInPlace(float* data, int32_t length, IirState* state);
// Every column: ErrNullPointer (state null), ErrTagMismatch (a record of
// another kind; nothing freed), else StatusOk.
int32_t IirDestroy(IirState* state);
