// The equaliser's settings record. The module's current settings are one
// such record, and a preset is loaded by copying the whole record.
#pragma once

#include <cstdint>

struct EqualizerPreset {
  int32_t bandCount;          // peaking bands in use, 1 to 15
  int32_t bandFrequency[15];  // centre of each band, Hz
  float bandGain[15];         // dB
  float bandQ[15];
  char name[256];             // zero-terminated
  int32_t bandCentre[15];     // lower layout point of each band, Hz
  int32_t bandEdge[15];       // upper layout point of each band, Hz
  int32_t lowShelfFrequency;  // corner, Hz
  float lowShelfGain;         // dB
  int32_t highShelfFrequency;
  float highShelfGain;
  int32_t lowShelfOn;   // non-zero: the low shelf runs
  int32_t highShelfOn;  // non-zero: the high shelf runs
  int32_t blockMode;    // non-zero: zero-phase block mode; 0: sample by sample
  int32_t cascade;      // 0: sections in parallel; non-zero: in series
};
