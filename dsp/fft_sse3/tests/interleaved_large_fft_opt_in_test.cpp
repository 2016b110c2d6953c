// Column 1's interleaved large-order drivers at orders 23 to 27: minutes and
// gigabytes, so outside CI (label opt-in). Order 25 and above run two
// four-step levels.
#include "dsp/fft_sse3/tests/interleaved_large_fft_cases.h"

INSTANTIATE_TEST_SUITE_P(Orders, InterleavedLargeOrders, testing::Range(23, 28));
