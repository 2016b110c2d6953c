// Column 3's function is a lone jump to column 2's copy in the same section:
// functions of internal linkage, so the assembler resolves the jump.
#include <cstdint>

namespace {

template <int32_t Index>
struct ColumnTag {};

template <typename Column>
__attribute__((noinline)) int32_t Step(int32_t x) {
  return 3 * x + 1;
}

template <>
int32_t Step<ColumnTag<3>>(int32_t x) {
  return Step<ColumnTag<2>>(x);
}

}  // namespace

// Keeps both functions.
extern int32_t (*const kSteps[])(int32_t);
int32_t (*const kSteps[])(int32_t) = {Step<ColumnTag<2>>, Step<ColumnTag<3>>};
