// Small questions answered by the processor identification instruction.
#pragma once

#include <cstdint>

// EAX of leaf 0: the highest basic leaf.
int32_t GetMaxCpuidLeaf();
// 1 when leaf 0 names the reference vendor.
int32_t IsReferenceVendor();
// Cores per package from leaf 4, or 1 when the processor has no leaf 4.
int32_t GetCoreCount();
