// The two ways of choosing the dispatch column, CpuVariantIndex. Nothing in
// the library calls them, so column 0 runs unless a caller does; a caller
// that does so chooses before it makes its first plan or filter state, since
// records are laid out for the column that makes them. Both write the index
// with a plain store and take no lock.
#pragma once

#include <cstdint>

#include "dsp/core/cpu_type.h"

// Sets the column from DetectCpuType. StatusOk on a reference-vendor
// processor, else WarnOtherVendor; the column is set in both cases.
int32_t SelectCpuVariant();

// Sets the column for a code of the caller's choosing: StatusOk, or
// WarnCpuCodeRejected with the column unchanged for a code it does not take
// (0x40, 0x41 and 0x42 among them, which SelectCpuVariant maps).
int32_t SetCpuVariant(CpuTypeCode code);

// The column each selector gives a code; kCpuCodeRejected where
// SetCpuVariant refuses it.
inline constexpr int32_t kCpuCodeRejected = -1;
int32_t DetectedCpuColumn(CpuTypeCode code);
int32_t ChosenCpuColumn(CpuTypeCode code);
