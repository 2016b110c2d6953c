// Classification of the processor into one CpuTypeCode, the input of the
// column selectors.
#pragma once

#include <cstdint>

using CpuTypeCode = int32_t;

inline constexpr CpuTypeCode CpuTypeNone = 0;  // no identification, or none of the features below
// Codes a caller may hand to the selectors; detection never returns them.
inline constexpr CpuTypeCode CpuTypeChosenSse3 = 0x20;   // column 1
inline constexpr CpuTypeCode CpuTypeChosenSse4 = 0x25;   // column 3
inline constexpr CpuTypeCode CpuTypeChosenGeneric = -1;  // column 0, SetCpuVariant only
// Reference-vendor family 6 models.
inline constexpr CpuTypeCode CpuTypeModel15UpTo2Cores = 0x21;
inline constexpr CpuTypeCode CpuTypeModel15Over2Cores = 0x22;
inline constexpr CpuTypeCode CpuTypeModel26 = 0x23;
inline constexpr CpuTypeCode CpuTypeModel28 = 0x24;
// The highest feature present. 0x42 also stands for reference-vendor family
// 15, and 0x44 for reference-vendor family 6 model 23.
inline constexpr CpuTypeCode CpuTypeSse = 0x40;
inline constexpr CpuTypeCode CpuTypeSse2 = 0x41;
inline constexpr CpuTypeCode CpuTypeSse3 = 0x42;
inline constexpr CpuTypeCode CpuTypeSsse3 = 0x43;
inline constexpr CpuTypeCode CpuTypeSse41 = 0x44;
inline constexpr CpuTypeCode CpuTypeSse42 = 0x45;
inline constexpr CpuTypeCode CpuTypeLongModeOnly = 0x60;  // none of SSE..SSE4.2

// The instruction's answers that the classification rests on, EAX, EBX, ECX,
// EDX each. Every leaf is read whether or not the processor reports it;
// ClassifyCpu decides which answers count.
struct CpuidSnapshot {
  int32_t cpuidAvailable;  // IsCpuidAvailable; 0 leaves the rest unread (zero)
  int32_t leaf0[4];
  int32_t leaf1[4];
  int32_t leaf4[4];      // sub-leaf 0
  int32_t extended0[4];  // leaf 0x80000000
  int32_t extended1[4];  // leaf 0x80000001
};

CpuidSnapshot ReadCpuidSnapshot();

// Family and model as the processor's documentation numbers them: the
// extended model sits above the model field for family fields 6 and 15, and
// the extended family is added to family field 15.
struct CpuDisplayId {
  int32_t family;
  int32_t model;
};
CpuDisplayId DisplayFamilyModel(int32_t leaf1Eax);

// Reference-vendor family 6 models 15, 23, 26 and 28 and family 15 by name;
// everything else by its highest feature, SSE4.2 down to SSE, then long mode.
CpuTypeCode ClassifyCpu(const CpuidSnapshot& cpu);

// ClassifyCpu of what this processor answers now.
CpuTypeCode DetectCpuType();
