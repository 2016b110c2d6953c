// What the IIR code of one dispatch column takes from the rest of its column:
// the vector operations it builds with, the function that sizes its records
// and whether its records carry the block kernels' tables. Every column calls
// its own members.
#pragma once

#include <cstdint>

#include "dsp/core/vector_ops.h"
#include "dsp/iir/iir_create.h"

template <bool BlockTables, auto Copy, auto Zero, auto Size, auto Scale = nullptr>
struct IirColumnMembers {
  static constexpr bool kBlockTables = BlockTables;
  static constexpr auto CopyFloats = Copy;
  static constexpr auto ZeroFloats = Zero;
  static constexpr auto StateSize = Size;
  static constexpr auto ScaleFloats = Scale;
};

template <int32_t Column>
struct IirColumnTraits;

template <>
struct IirColumnTraits<0>
    : IirColumnMembers<false, column0::CopyFloats, column0::ZeroFloats, column0::IirStateSize> {};
template <>
struct IirColumnTraits<1> : IirColumnMembers<true, column1::CopyFloats, column1::ZeroFloats,
                                             column1::IirStateSize, column1::ScaleFloats> {};
template <>
struct IirColumnTraits<2> : IirColumnMembers<true, column2::CopyFloats, column2::ZeroFloats,
                                             column2::IirStateSize, column2::ScaleFloats> {};
// Column 3 sizes its records with column 2's function.
template <>
struct IirColumnTraits<3> : IirColumnMembers<true, column3::CopyFloats, column3::ZeroFloats,
                                             column2::IirStateSize, column3::ScaleFloats> {};
