// Small questions answered by the processor identification instruction, the
// time-stamp counter and the floating-point save area. Each asks the
// processor anew; none keeps state. Flags are 0 or 1.
#pragma once

#include <cstdint>

// 1: every 64-bit x86 processor has the identification instruction.
int32_t IsCpuidAvailable();
// EAX of leaf 0: the highest basic leaf.
int32_t GetMaxCpuidLeaf();

// Leaf 1 feature bits.
int32_t HasTsc();
int32_t HasMmx();
int32_t HasSse();
int32_t HasSse2();
// The feature bit and more than one logical processor per package.
int32_t HasHyperThreading();
int32_t HasSse3();
int32_t HasSsse3();
int32_t HasSse41();
int32_t HasSse42();
// Bit 29 of EDX of leaf 0x80000001; 0 when leaf 0x80000000 reports no such leaf.
int32_t HasLongMode();

// Cores per package from leaf 4, or 1 when the processor has no leaf 4.
int32_t GetCoreCount();
// 1 when leaf 0 names the reference vendor.
int32_t IsReferenceVendor();

// 1 when the MXCSR mask of the floating-point save area allows the
// denormals-are-zero mode.
int32_t HasDenormalsAreZero();
// The 64-bit time-stamp counter.
int64_t ReadTimeStampCounter();
