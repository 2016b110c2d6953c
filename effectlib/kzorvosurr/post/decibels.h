// Conversion factors between decibels and natural logarithms of amplitude,
// as the dynamics stages use them in double precision.
#pragma once

inline constexpr double DecibelsPerNeper = 8.685889638065037;     // 20 / ln 10
inline constexpr double NepersPerDecibel = 0.11512925464970228;  // ln 10 / 20
