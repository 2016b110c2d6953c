// Defines one column's public-facing vector operations from its byte
// routines and the shared bodies. Included once per column namespace by the
// column files, after ZeroBytes, CopyBytes and MoveBytes of that column.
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

int32_t MoveFloats(const float* source, float* destination, int32_t count) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  MoveBytes(source, destination, FloatBytes(count));
  return StatusOk;
}

void ScaleFloatsInPlaceKernel(float factor, float* data, int32_t count) {
  SimdScaleInPlace(factor, data, count);
}

void ScaleFloatsKernel(const float* source, float factor, float* destination, int32_t count) {
  SimdScale(source, factor, destination, count);
}

int32_t ScaleFloatsInPlace(float factor, float* data, int32_t count) {
  if (data == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  if (factor == 1.0f) return StatusOk;
  if (factor == 0.0f) return ZeroFloats(data, count);
  ScaleFloatsInPlaceKernel(factor, data, count);
  return StatusOk;
}

int32_t ScaleFloats(const float* source, float factor, float* destination, int32_t count) {
  if (source == nullptr || destination == nullptr) return ErrNullPointer;
  if (count <= 0) return ErrSize;
  if (factor == 1.0f) return CopyFloats(source, destination, count);
  if (factor == 0.0f) return ZeroFloats(destination, count);
  ScaleFloatsKernel(source, factor, destination, count);
  return StatusOk;
}

void MulComplexInPlace(const float* factors, float* data, uint32_t complexCount) {
  SimdMulComplex(factors, data, data, complexCount);
}

void MulComplex(const float* a, const float* b, float* destination, uint32_t complexCount) {
  SimdMulComplex(a, b, destination, complexCount);
}
