// Parameterised IIR tests over the four columns.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dsp/iir/tests/support/iir_column_ops.h"

// GoogleTest finds this by argument-dependent lookup; without it, a failure message would show the
// struct's raw bytes.
inline void PrintTo(const IirColumnOps& ops, std::ostream* os) { *os << "column " << ops.column; }

// Test names must be unique within a suite, which distinct column numbers ensure.
inline std::string IirColumnName(const testing::TestParamInfo<IirColumnOps>& info) {
  return "Column" + std::to_string(info.param.column);
}

#define INSTANTIATE_FOR_IIR_COLUMNS(Suite) \
  INSTANTIATE_TEST_SUITE_P(AllColumns, Suite, testing::ValuesIn(kIirColumns), IirColumnName)
