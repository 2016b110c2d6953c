// Byte copies longer than one CopyBytesChecked call takes (its count is
// int32), made in pieces so that no part is skipped; the count is 64-bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "dsp/fft_sse3/soa_pass_kernels.h"

inline constexpr int64_t kLargestCopyPiece = int64_t{1} << 30;

template <typename Column>
void CopyBytesInPieces(const void* source, void* destination, int64_t bytes,
                       int64_t piece = kLargestCopyPiece) {
  const uint8_t* from = static_cast<const uint8_t*>(source);
  uint8_t* to = static_cast<uint8_t*>(destination);
  for (int64_t done = 0; done < bytes; done += piece) {
    const int64_t count = std::min(piece, bytes - done);
    SoaPassKernels<Column>::CopyBytesChecked(from + done, to + done, static_cast<int32_t>(count));
  }
}
