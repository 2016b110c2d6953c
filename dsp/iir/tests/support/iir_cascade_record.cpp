/*
 * Builds a cascade record in one aligned block. The column's own size function gives the byte
 * count, then a moving cursor hands out the record and its float areas one after another. Each
 * section fills its slice of every area, and columns with block tables copy theirs from a
 * temporary order-2 record.
 */
#include "dsp/iir/tests/support/iir_cascade_record.h"

#include "dsp/core/aligned_alloc.h"
#include "dsp/dsp.h"

namespace {

// Advances the caller's cursor without a bounds check, so the order of the calls fixes the layout.
template <typename T>
T* Take(uint8_t*& at, int64_t bytes) {
  T* area = reinterpret_cast<T*>(at);
  at += bytes;
  return area;
}

// The section's tap groups and look-ahead rows as the column builds them for
// an order-2 filter with the same coefficients.
int32_t CopySectionTables(const IirColumnOps& ops, const BiquadSection& s, float* taps,
                          float* rows) {
  // The 1.0f is a0, since the section is already divided by it.
  const float order2[6] = {s.b0, s.b1, s.b2, 1.0f, s.a1, s.a2};
  IirState* record = nullptr;
  const int32_t status = ops.create(&record, order2, 2, nullptr);
  if (status != StatusOk) return status;
  for (int32_t i = 0; i < 12; ++i) taps[i] = record->tapsX4[i];
  for (int32_t i = 0; i < 20; ++i) rows[i] = record->lookAheadRows[i];
  IirDestroy(record);
  return StatusOk;
}

}  // namespace

int32_t MakeCascadeRecord(const IirColumnOps& ops, const std::vector<BiquadSection>& sections,
                          IirState** out, const float* cells) {
  const int32_t count = static_cast<int32_t>(sections.size());
  int32_t bytes = 0;
  const int32_t sized = ops.stateSize(2 * count, &bytes, IirTagCascade);
  if (sized != StatusOk) return sized;
  const IirStateAreas areas = IirAreasFor(2 * count, IirTagCascade, ops.blockTables);
  if (areas.BlockBytes() > bytes) return ErrNoMemory;  // the column would undersize it
  void* block = AlignedAlloc(bytes);
  if (block == nullptr) return ErrNoMemory;

  uint8_t* at = static_cast<uint8_t*>(block);
  IirState* state = Take<IirState>(at, IirRecordBytes + 16);
  *state = IirState{};
  state->tag = IirTagCascade;
  state->order = 2 * count;
  state->sectionCount = count;
  state->owned = 1;
  state->coefficients = Take<float>(at, areas.coefficients);
  state->delayLine = Take<float>(at, areas.delayLine);
  state->stepTable = Take<float>(at, areas.stepTable);
  if (ops.blockTables) {
    state->tapsX4 = Take<float>(at, areas.tapsX4);
    state->lookAheadRows = Take<float>(at, areas.lookAheadRows);
    state->workBuffer = Take<float>(at, IirWorkBufferBytes);
    state->secondBuffer = Take<float>(at, IirWorkBufferBytes);
  }
  for (int32_t k = 0; k < count; ++k) {
    const BiquadSection& s = sections[static_cast<size_t>(k)];
    const float coefficients[5] = {s.b0, s.b1, s.b2, s.a1, s.a2};
    for (int32_t i = 0; i < 5; ++i) state->coefficients[5 * k + i] = coefficients[i];
    for (int32_t i = 0; i < 2; ++i) state->delayLine[2 * k + i] = cells ? cells[2 * k + i] : 0.0f;
    // Feedback coefficients go in negated: a1 = -1.5 is stored as 1.5.
    const float step[8] = {s.b0, s.b1, s.b2, 0.0f, -s.a1, -s.a2, 0.0f, 0.0f};
    for (int32_t i = 0; i < 8; ++i) state->stepTable[8 * k + i] = step[i];
    if (ops.blockTables) {
      // Each section owns 12 tap floats and 20 row floats, so section 2 starts at 24 and 40.
      const int32_t status =
          CopySectionTables(ops, s, state->tapsX4 + 12 * k, state->lookAheadRows + 20 * k);
      // The caller has not received the block yet, so it must be released here; *out stays
      // unwritten on every failure.
      if (status != StatusOk) {
        AlignedFree(block);
        return status;
      }
    }
  }
  *out = state;
  return StatusOk;
}
