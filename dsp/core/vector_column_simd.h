// The move, scaling and complex-multiply operations of columns 1 to 3 over
// the shared bodies. Included once per column namespace, after that column's
// MoveBytes and vector_column_common.h.
//
// (No include guard: each inclusion instantiates another column.)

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
