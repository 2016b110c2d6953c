// One column of the SSSE3 build. Included once in each of the column2 and
// column3 namespaces, which thereby hold two copies of the same code.
//
// (No include guard: each inclusion instantiates another column.)

void* ZeroBytes(void* destination, int64_t byteCount) {
  return SimdZeroBytes(destination, byteCount);
}

void* CopyBytes(const void* source, void* destination, int64_t byteCount) {
  return SimdCopyBytes<Ssse3Copy>(source, destination, byteCount);
}

void MoveBytes(const void* source, void* destination, int64_t byteCount) {
  SimdMoveBytes<false>(source, destination, byteCount);
}

#include "dsp/core/vector_column_common.h"
#include "dsp/core/vector_column_simd.h"
