// The checked float operations every column builds over its own byte
// routines. Included once per column namespace by the column files, after
// that column's ZeroBytes and CopyBytes.
//
// (No include guard: each inclusion instantiates another column.)

int32_t ZeroFloats(float* destination, int32_t count) {
  return CheckedZeroFloats<ZeroBytes>(destination, count);
}

int32_t ZeroBytesChecked(void* destination, int64_t byteCount) {
  return CheckedZeroBytes<ZeroBytes>(destination, byteCount);
}

int32_t CopyFloats(const float* source, float* destination, int32_t count) {
  return CheckedCopyFloats<CopyBytes>(source, destination, count);
}
