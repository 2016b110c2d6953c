// The IIR filter record. One aligned block holds the record and, behind it,
// every array it points to; each array starts on a 16-byte boundary.
//
// II01, order N >= 1, transposed direct form II:
//   coefficients  2N+1 floats: b0..bN, then a1..aN, all divided by a0
//   delayLine     N+1 floats: cells 0..N-1 are the state, cell N is always 0
//   tapsX4        columns 1-3: N+1 groups of four copies of bk
//   lookAheadRows columns 1-3: N+3 rows of four floats; rows 0..N-1 weigh the
//                 past outputs y[m-1-j] in y[m..m+3], rows N..N+2 the
//                 numerator values w[m..m+2]
//   workBuffer    columns 1-3: 1024 floats for one chunk's numerator
// II02, a cascade of S second-order sections (order = 2S), which no library
// operation makes; the process and destroy operations accept it:
//   coefficients  five floats per section: b0, b1, b2, a1, a2
//   delayLine     two cells per section
//   tapsX4        three groups per section (b0, b1, b2)
//   lookAheadRows five rows per section, as for an order-2 II01 record
//   stepTable     the float biquad rows, two per section: (b0, b1, b2, -) and
//                 (-a1, -a2, -, -), "-" a lane that is not read
//   workBuffer, secondBuffer  columns 1-3: 1024 floats each
//
// A record carries the tables of the column that made it and is processed
// only by that column.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/dsp.h"

// The character codes of I, I, 0, 1 (or 2) from the most significant byte.
inline constexpr int32_t IirTagOrderN = 0x49493031;   // "II01"
inline constexpr int32_t IirTagCascade = 0x49493032;  // "II02"

inline constexpr bool IsIirTag(int32_t tag) { return tag == IirTagOrderN || tag == IirTagCascade; }

// A chunk of columns 1 to 3 fills at most the work buffer.
inline constexpr int32_t IirChunkSamples = 1024;
inline constexpr int32_t IirWorkBufferBytes = 4 * IirChunkSamples;

struct IirState {
  int32_t tag;
  float* coefficients;
  float* delayLine;
  int32_t order;
  float* tapsX4;
  float* lookAheadRows;
  int32_t sectionCount;
  float* stepTable;
  float* workBuffer;
  float* secondBuffer;
  int32_t owned;  // 1: IirDestroy frees the block
};

// The record's fields rounded up to a multiple of 16 bytes.
inline constexpr int64_t IirRecordBytes = (sizeof(IirState) + 15) & ~size_t{15};

// Byte counts of the areas behind the record, in their order in the block;
// all but the spare bytes at the end are multiples of 16. Counts are 64-bit
// so that no order wraps them.
struct IirStateAreas {
  int64_t coefficients = 0;
  int64_t delayLine = 0;
  int64_t stepTable = 0;
  int64_t tapsX4 = 0;
  int64_t lookAheadRows = 0;
  int64_t workBuffers = 0;  // workBuffer, then secondBuffer when there is one
  int64_t spare = 0;

  // The block: the record, 16 bytes to place it on a 16-byte boundary, the
  // areas.
  constexpr int64_t BlockBytes() const {
    return IirRecordBytes + 16 + coefficients + delayLine + stepTable + tapsX4 + lookAheadRows +
           workBuffers + spare;
  }
};

// II01 (and any tag but II02): the areas of order N, with one work buffer for
// II01 and two for other tags. II02: order / 2 sections, rounded up, with the
// arrays the record's description lists for them. blockTables: the tables and
// buffers of columns 1 to 3.
constexpr IirStateAreas IirAreasFor(int64_t order, int32_t tag, bool blockTables) {
  IirStateAreas areas;
  const auto roundUp16 = [](int64_t bytes) { return (bytes + 15) & ~int64_t{15}; };
  if (tag == IirTagCascade) {
    const int64_t sections = (order + 1) / 2;
    areas.coefficients = roundUp16(4 * 5 * sections);
    areas.delayLine = roundUp16(4 * 2 * sections);
    areas.stepTable = 32 * sections;
    if (blockTables) {
      areas.tapsX4 = 48 * sections;
      areas.lookAheadRows = 80 * sections;
      areas.workBuffers = 2 * IirWorkBufferBytes;
    }
  } else {
    areas.coefficients = (8 * order + 19) & ~int64_t{15};
    areas.delayLine = (4 * order + 19) & ~int64_t{15};
    if (blockTables) {
      areas.tapsX4 = 16 * (order + 1);
      areas.lookAheadRows = 16 * (order + 3);
      areas.workBuffers = (tag == IirTagOrderN ? 1 : 2) * IirWorkBufferBytes;
    }
  }
  if (blockTables) areas.spare = 40;
  return areas;
}
