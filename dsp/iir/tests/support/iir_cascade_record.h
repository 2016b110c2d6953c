// II02 records, which no library operation makes, laid out for one column
// as the process and destroy operations read them: the areas the column's
// IirStateSize counts for the tag, in their order, with coefficients, delay
// cells and step table filled and, in columns 1 to 3, each section's three
// tap groups and five look-ahead rows copied from an order-2 record of the
// same column.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp/iir/iir_state.h"
#include "dsp/iir/tests/support/iir_column_ops.h"

// One second-order section, already divided by its a0.
struct BiquadSection {
  float b0, b1, b2, a1, a2;
};

// StatusOk and an owned record (release it with IirDestroy), or the failing
// status of the sizing, the allocation or the order-2 record. cells, when
// given, holds two starting cells per section.
int32_t MakeCascadeRecord(const IirColumnOps& ops, const std::vector<BiquadSection>& sections,
                          IirState** out, const float* cells = nullptr);
