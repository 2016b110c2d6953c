// A function of a column template, written as the library writes them.
#pragma once

#include <cstdint>

template <int32_t Index>
struct ColumnTag {};

template <typename Column>
struct Kernel {
  static int32_t Step(int32_t x);
};

// Never inlined, so that a caller keeps its call.
template <typename Column>
__attribute__((noinline)) int32_t Kernel<Column>::Step(int32_t x) {
  return 3 * x + 1;
}
