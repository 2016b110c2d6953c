/*
 * Maps a processor code to a dispatch column and stores it in CpuVariantIndex. One table serves
 * both selectors: a row is found by code, then the detected or the chosen field is read. Only the
 * chosen path can refuse a code.
 */
#include "dsp/core/cpu_variant_select.h"

#include "dsp/core/cpu_queries.h"
#include "dsp/dsp.h"

namespace {

struct ColumnRow {
  CpuTypeCode code;
  int32_t detected;  // SelectCpuVariant
  int32_t chosen;    // SetCpuVariant
};

// The selectors part ways on the SSE, SSE2 and SSE3 classes: detected, they
// run columns 0 and 1; chosen, they are refused.
constexpr ColumnRow kColumnTable[] = {
    {CpuTypeChosenSse3, CpuVariantSse3, CpuVariantSse3},
    {CpuTypeModel15UpTo2Cores, CpuVariantSsse3, CpuVariantSsse3},
    {CpuTypeModel15Over2Cores, CpuVariantSsse3, CpuVariantSsse3},
    {CpuTypeModel28, CpuVariantSsse3, CpuVariantSsse3},
    {CpuTypeModel26, CpuVariantSse4, CpuVariantSse4},
    {CpuTypeChosenSse4, CpuVariantSse4, CpuVariantSse4},
    {CpuTypeSse3, CpuVariantSse3, kCpuCodeRejected},
    {CpuTypeSsse3, CpuVariantSsse3, CpuVariantSsse3},
    {CpuTypeSse41, CpuVariantSse4, CpuVariantSse4},
    {CpuTypeSse42, CpuVariantSse4, CpuVariantSse4},
    {CpuTypeSse, CpuVariantGeneric, kCpuCodeRejected},
    {CpuTypeSse2, CpuVariantGeneric, kCpuCodeRejected},
    {CpuTypeNone, CpuVariantGeneric, CpuVariantGeneric},
    {CpuTypeLongModeOnly, CpuVariantGeneric, CpuVariantGeneric},
    {CpuTypeChosenGeneric, CpuVariantGeneric, CpuVariantGeneric},
};

// Codes missing from the table.
constexpr ColumnRow kUnknownCode = {0, CpuVariantGeneric, kCpuCodeRejected};

// Codes in the table are distinct, so row order does not affect the result. The returned reference
// stays valid because the rows have static storage.
const ColumnRow& RowFor(CpuTypeCode code) {
  for (const ColumnRow& row : kColumnTable) {
    if (row.code == code) return row;
  }
  return kUnknownCode;
}

}  // namespace

int32_t DetectedCpuColumn(CpuTypeCode code) { return RowFor(code).detected; }

int32_t ChosenCpuColumn(CpuTypeCode code) { return RowFor(code).chosen; }

int32_t SelectCpuVariant() {
  // No row, kUnknownCode included, has a rejected detected column, so the result is stored
  // unchecked.
  CpuVariantIndex = DetectedCpuColumn(DetectCpuType());
  return IsCpuidAvailable() == 1 && IsReferenceVendor() == 1 ? StatusOk : WarnOtherVendor;
}

int32_t SetCpuVariant(CpuTypeCode code) {
  const int32_t column = ChosenCpuColumn(code);
  // Returning before the store keeps the previous column: 0x42 is refused here, although detection
  // maps it to column 1.
  if (column == kCpuCodeRejected) return WarnCpuCodeRejected;
  CpuVariantIndex = column;
  return StatusOk;
}
