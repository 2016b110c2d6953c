// The baseline column's split, merge and spectrum product, pair by pair in
// plain floats.
#include "dsp/realfft_fir/real_spectrum_kernels.h"

#include "dsp/realfft_fir/real_spectrum_kernels_body.h"

namespace {

void ComplexProducts(const float* factors, float* data, uint32_t count) {
  for (uint32_t k = 0; k < 2 * count; k += 2) {
    const float fr = factors[k], fi = factors[k + 1];
    // Both old parts are read first, because the store to data[k] would otherwise corrupt the
    // imaginary result.
    const float dr = data[k], di = data[k + 1];
    data[k] = fr * dr - fi * di;
    data[k + 1] = fr * di + fi * dr;
  }
}

}  // namespace

template <>
void RealSpectrumKernelSet<column0::Column>::RealSplitForward(float* data, int32_t m,
                                                              const float* w) {
  // For m = 1 only bin 0 exists, and the sign flip below would write data[2], past its two floats.
  if (m < 2) return;
  for (int32_t k = 1; k < m / 2; ++k) {
    float* zk = data + 2 * k;
    float* zm = data + 2 * (m - k);
    SplitBins(zk[0], zk[1], zm[0], zm[1], w[2 * k], w[2 * k + 1], zk[0], zk[1], zm[0], zm[1]);
  }
  // With m = 8 the loop pairs bins 1-7, 2-6 and 3-5; bin 4 is its own partner, its imaginary part
  // at float 9.
  data[m + 1] = -data[m + 1];
}

template <>
void RealSpectrumKernelSet<column0::Column>::RealMergeInverse(const float* src, float* dst,
                                                              int32_t m, const float* t) {
  if (m < 2) return;
  for (int32_t k = 1; k < m / 2; ++k) {
    const float* sk = src + 2 * k;
    const float* sm = src + 2 * (m - k);
    float* dk = dst + 2 * k;
    float* dm = dst + 2 * (m - k);
    // The inputs pass by value, so the outputs may overwrite them when src is dst.
    MergeBins(sk[0], sk[1], sm[0], sm[1], t[2 * k], t[2 * k + 1], dk[0], dk[1], dm[0], dm[1]);
  }
  MergeMiddleBin(src + m, dst + m);
}

template <>
int32_t RealSpectrumKernelSet<column0::Column>::MulHalfSpectrum(const float* filter, float* data,
                                                                int32_t n) {
  // For n = 8, floats 0 and 1 are multiplied singly, then ComplexProducts runs with count 3 from
  // float 2.
  return MulHalfSpectrumBody<ComplexProducts>(filter, data, n);
}
