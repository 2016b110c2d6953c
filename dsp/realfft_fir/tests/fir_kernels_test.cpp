// The FIR kernels of columns 1 to 3: the direct kernel over tap counts,
// output counts and every alignment of source and destination, the complex
// direct kernel, and the complex multi-rate kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <complex>
#include <cstring>
#include <vector>

#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/realfft_fir/fir_kernels.h"
#include "dsp/realfft_fir/tests/fir_columns.h"

namespace {

struct KernelColumn {
  int32_t column;
  void (*direct)(const float*, const float*, float*, int32_t, int32_t);
  void (*directComplex)(const float*, const float*, float*, int32_t, int32_t);
  int64_t (*multiRateComplex)(const float*, const float*, float*, int32_t, int32_t, int64_t,
                              int32_t, const int32_t*, int32_t, int32_t);
};

const KernelColumn kKernelColumns[] = {
    {1, column1::FirKernels::FirKernelDirect, column1::FirKernels::FirKernelDirectComplex, column1::FirKernels::FirKernelMultiRateComplex},
    {2, column2::FirKernels::FirKernelDirect, column2::FirKernels::FirKernelDirectComplex, column2::FirKernels::FirKernelMultiRateComplex},
    {3, column3::FirKernels::FirKernelDirect, column3::FirKernels::FirKernelDirectComplex, column3::FirKernels::FirKernelMultiRateComplex},
};

void PrintTo(const KernelColumn& c, std::ostream* os) { *os << "column " << c.column; }

// n taps h as the kernel's table: h[k] four times per k, 16-byte aligned.
struct TapTable {
  explicit TapTable(const std::vector<float>& h) : storage(4 * h.size() + 4) {
    float* t = Taps();
    for (size_t k = 0; k < h.size(); ++k) {
      for (size_t l = 0; l < 4; ++l) t[4 * k + l] = h[k];
    }
  }
  float* Taps() {
    return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(storage.data()) + 15) & ~uintptr_t{15});
  }
  std::vector<float> storage;
};

class FirKernels : public testing::TestWithParam<KernelColumn> {};

// n = 1 to 9, 1 to 40 outputs, destinations at byte offsets 0, 4, 8, 12 and
// 2 from a 16-byte boundary, sources at 0, 4, 8, 12 and 1: every output the
// plain sum up to rounding, nothing written outside the outputs.
TEST_P(FirKernels, DirectMatchesThePlainSum) {
  const KernelColumn& c = GetParam();
  for (int32_t n = 1; n <= 9; ++n) {
    const std::vector<float> h = RandomSignal(size_t(n), uint32_t(n));
    TapTable table(h);
    for (int32_t count = 1; count <= 40; ++count) {
      const std::vector<float> x = RandomSignal(size_t(count + n - 1), uint32_t(count));
      for (int32_t srcOffset : {0, 4, 8, 12, 1}) {
        GuardedBuffer src(4 * int64_t(x.size()), srcOffset);
        std::memcpy(src.Bytes(), x.data(), 4 * x.size());
        for (int32_t dstOffset : {0, 4, 8, 12, 2}) {
          GuardedBuffer dst(4 * int64_t(count), dstOffset);
          dst.Fill(0x7f);  // about 3.4e38: whatever is added to it shows
          c.direct(table.Taps(), src.Floats(), dst.Floats(), count, n);
          ASSERT_TRUE(dst.GuardsIntact() && src.GuardsIntact());
          for (int32_t i = 0; i < count; ++i) {
            double want = 0, scale = 0;
            for (int32_t j = 0; j < n; ++j) {
              want += double(h[size_t(n - 1 - j)]) * x[size_t(i + j)];
              scale += std::fabs(h[size_t(n - 1 - j)] * x[size_t(i + j)]);
            }
            float got;
            std::memcpy(&got, dst.Bytes() + 4 * i, 4);
            ASSERT_NEAR(got, want, 1e-6 * (scale + 1e-30))
                << "n " << n << " count " << count << " offsets " << srcOffset << "/" << dstOffset;
          }
        }
      }
    }
  }
}

// The newest and the oldest input of each window, exactly; a count of 0
// writes nothing.
TEST_P(FirKernels, DirectPicksTheRightEndOfTheWindow) {
  const KernelColumn& c = GetParam();
  const std::vector<float> x = RandomSignal(64, 3);
  for (int32_t dstOffset : {0, 4, 2}) {
    for (bool newest : {true, false}) {
      TapTable table(newest ? std::vector<float>{1, 0, 0, 0, 0} : std::vector<float>{0, 0, 0, 0, 1});
      GuardedBuffer dst(4 * 37, dstOffset);
      c.direct(table.Taps(), x.data(), dst.Floats(), 37, 5);
      for (int32_t i = 0; i < 37; ++i) {
        float got;
        std::memcpy(&got, dst.Bytes() + 4 * i, 4);
        ASSERT_EQ(got, x[size_t(i + (newest ? 4 : 0))]) << i;
      }
    }
    GuardedBuffer untouched(16, dstOffset);
    untouched.Fill(0x5a);
    TapTable table({1, 2, 3});
    c.direct(table.Taps(), x.data(), untouched.Floats(), 0, 3);
    for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(untouched.Bytes()[i], 0x5a);
  }
}

// The sum of up to four taps h[top], h[top-1], ... with x[0], x[1], ... in
// the kernel's grouping: a, (a + b), (a + b) + c, (a + b) + (d + c).
float GroupSum(const std::vector<float>& h, const float* x, int32_t top, int32_t count) {
  const float a = h[size_t(top)] * x[0];
  if (count == 1) return a;
  const float ab = a + h[size_t(top - 1)] * x[1];
  if (count == 2) return ab;
  if (count == 3) return ab + h[size_t(top - 2)] * x[2];
  return ab + (h[size_t(top - 3)] * x[3] + h[size_t(top - 2)] * x[2]);
}

// Output i of the kernel in float, rounding step by step as the kernel must:
// destinations on a 4-byte boundary sum one at a time up to the first
// 16-byte boundary (and for fewer than four taps throughout), then start
// from the first four taps' group and add every further group to the
// stored value; others start from 0 and add every group.
float KernelOrder(const std::vector<float>& h, const float* window, int32_t n, bool sequential,
                  bool fourByteAligned) {
  if (sequential || (fourByteAligned && n < 4)) {
    float acc = 0.0f;
    for (int32_t j = 0; j < n; ++j) acc += h[size_t(n - 1 - j)] * window[j];
    return acc;
  }
  float acc = fourByteAligned ? GroupSum(h, window, n - 1, 4) : 0.0f;
  for (int32_t j = fourByteAligned ? 4 : 0; j < n; j += 4) {
    acc = acc + GroupSum(h, window + j, n - 1 - j, std::min(4, n - j));
  }
  return acc;
}

// The passes keep their order of additions whatever the step width: every
// output bit for bit as KernelOrder computes it, over tap counts with every
// size of last group, output counts with every tail behind steps of eight
// and four, and every destination offset.
TEST_P(FirKernels, DirectKeepsItsOrderOfAdditions) {
  const KernelColumn& c = GetParam();
  for (int32_t n : {1, 3, 4, 5, 6, 7, 8, 13, 64, 65, 66, 67}) {
    const std::vector<float> h = RandomSignal(size_t(n), uint32_t(100 + n));
    TapTable table(h);
    for (int32_t count : {1, 3, 4, 7, 8, 9, 12, 15, 16, 19, 20, 45, 511}) {
      const std::vector<float> x = RandomSignal(size_t(count + n - 1), uint32_t(count));
      for (int32_t srcOffset : {0, 4, 8, 12}) {
        GuardedBuffer src(4 * int64_t(x.size()), srcOffset);
        std::memcpy(src.Bytes(), x.data(), 4 * x.size());
        for (int32_t dstOffset : {0, 4, 8, 12, 2}) {
          GuardedBuffer dst(4 * int64_t(count), dstOffset);
          c.direct(table.Taps(), src.Floats(), dst.Floats(), count, n);
          const int32_t head = dstOffset % 4 != 0 ? 0 : (16 - dstOffset) % 16 / 4;
          for (int32_t i = 0; i < count; ++i) {
            const float want =
                KernelOrder(h, x.data() + i, n, i < head, dstOffset % 4 == 0);
            float got;
            std::memcpy(&got, dst.Bytes() + 4 * i, 4);
            ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                << "n " << n << " count " << count << " output " << i << " offsets " << srcOffset
                << "/" << dstOffset;
          }
        }
      }
    }
  }
}

// Complex taps as two rows (hr x4) and (-hi, hi, -hi, hi) per tap.
std::vector<float> ComplexTable(const std::vector<std::complex<float>>& h) {
  std::vector<float> t;
  for (const auto& v : h) {
    for (int32_t l = 0; l < 4; ++l) t.push_back(v.real());
    for (int32_t l = 0; l < 4; ++l) t.push_back(l % 2 == 0 ? -v.imag() : v.imag());
  }
  return t;
}

TEST_P(FirKernels, DirectComplex) {
  const KernelColumn& c = GetParam();
  // A single tap (0, 1) turns (a, b) into (-b, a).
  const std::vector<float> rotate = ComplexTable({{0, 1}});
  const std::vector<float> z = RandomSignal(2 * 21, 4);
  for (int32_t offset : {0, 8, 4, 2}) {
    GuardedBuffer dst(4 * 2 * 21, offset);
    c.directComplex(rotate.data(), z.data(), dst.Floats(), 21, 1);
    ASSERT_TRUE(dst.GuardsIntact());
    for (int32_t i = 0; i < 21; ++i) {
      float re, im;
      std::memcpy(&re, dst.Bytes() + 8 * i, 4);
      std::memcpy(&im, dst.Bytes() + 8 * i + 4, 4);
      ASSERT_EQ(re, -z[size_t(2 * i + 1)]);
      ASSERT_EQ(im, z[size_t(2 * i)]);
    }
  }
  // Any taps against complex products, every count and tap count.
  for (int32_t n = 1; n <= 9; ++n) {
    std::vector<std::complex<float>> h;
    const std::vector<float> parts = RandomSignal(size_t(2 * n), uint32_t(n));
    for (int32_t k = 0; k < n; ++k) h.push_back({parts[size_t(2 * k)], parts[size_t(2 * k + 1)]});
    const std::vector<float> table = ComplexTable(h);
    for (int32_t count = 0; count <= 13; ++count) {
      const std::vector<float> x = RandomSignal(size_t(2 * (count + n)), uint32_t(count));
      for (int32_t offset : {0, 8, 4}) {
        GuardedBuffer dst(4 * 2 * std::max(count, 1), offset);
        dst.Fill(0x5a);
        c.directComplex(table.data(), x.data(), dst.Floats(), count, n);
        ASSERT_TRUE(dst.GuardsIntact());
        if (count == 0) {
          ASSERT_EQ(dst.Bytes()[0], 0x5a);
          continue;
        }
        for (int32_t i = 0; i < count; ++i) {
          std::complex<double> want = 0;
          for (int32_t j = 0; j < n; ++j) {
            want += std::complex<double>(h[size_t(n - 1 - j)]) *
                    std::complex<double>(x[size_t(2 * (i + j))], x[size_t(2 * (i + j) + 1)]);
          }
          float re, im;
          std::memcpy(&re, dst.Bytes() + 8 * i, 4);
          std::memcpy(&im, dst.Bytes() + 8 * i + 4, 4);
          ASSERT_NEAR(re, want.real(), 1e-5) << n << " " << count;
          ASSERT_NEAR(im, want.imag(), 1e-5) << n << " " << count;
        }
      }
    }
  }
}

// Both forms of the complex multi-rate kernel against their description:
// a complex tap (a, b) given as the weights (a, -b) and (b, a).
TEST_P(FirKernels, MultiRateComplex) {
  const KernelColumn& c = GetParam();
  const int32_t taps = 3;
  const std::vector<std::complex<float>> h = {{0.5f, -1}, {2, 0.25f}, {-1, 1}};
  std::vector<float> weights;
  for (const auto& v : h) weights.push_back(v.real()), weights.push_back(-v.imag());
  for (const auto& v : h) weights.push_back(v.imag()), weights.push_back(v.real());
  const std::vector<float> x = RandomSignal(2 * 200, 5);
  const auto output = [&](int64_t position) {
    std::complex<double> sum = 0;
    for (int32_t k = 0; k < taps; ++k) {
      sum += std::complex<double>(h[size_t(k)]) *
             std::complex<double>(x[size_t(2 * (position + k))], x[size_t(2 * (position + k) + 1)]);
    }
    return sum;
  };
  const auto check = [&](const std::vector<float>& dst, int32_t step, int32_t k, int64_t position) {
    ASSERT_NEAR(dst[size_t(4 * step + 2 * k)], output(position).real(), 1e-5);
    ASSERT_NEAR(dst[size_t(4 * step + 2 * k + 1)], output(position).imag(), 1e-5);
  };
  std::vector<float> dst(4 * 10);
  // Form 1: windows 3 apart, advancing by 6 per step.
  EXPECT_EQ(c.multiRateComplex(weights.data(), x.data(), dst.data(), 10, taps, 2, 3, nullptr, 0, 0), 62);
  for (int32_t s = 0; s < 10; ++s) {
    check(dst, s, 0, 2 + 6 * s);
    check(dst, s, 1, 2 + 6 * s + 3);
  }
  // Form 2: (increment, offset) pairs, a cycle increment after the last.
  const int32_t pairs[] = {1, 4, 2, 0, 3, 7};
  EXPECT_EQ(c.multiRateComplex(weights.data(), x.data(), dst.data(), 7, taps, 5, 0, pairs, 3, 10),
            5 + 2 * (1 + 2 + 3 + 10) + 1);
  int64_t position = 5;
  for (int32_t s = 0; s < 7; ++s) {
    const int32_t p = s % 3;
    check(dst, s, 0, position);
    check(dst, s, 1, position + pairs[2 * p + 1]);
    position += pairs[2 * p] + (p == 2 ? 10 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, FirKernels, testing::ValuesIn(kKernelColumns),
                         [](const testing::TestParamInfo<KernelColumn>& info) {
                           return "Column" + std::to_string(info.param.column);
                         });

// The three copies are the same code: the same bits.
TEST(FirKernelCopies, AgreeBitForBit) {
  const std::vector<float> h = RandomSignal(11, 6), x = RandomSignal(80, 7);
  TapTable table(h);
  std::vector<float> want(70), got(70);
  column1::FirKernels::FirKernelDirect(table.Taps(), x.data() + 1, want.data() + 1, 69, 11);
  for (auto* kernel : {column2::FirKernels::FirKernelDirect, column3::FirKernels::FirKernelDirect}) {
    kernel(table.Taps(), x.data() + 1, got.data() + 1, 69, 11);
    EXPECT_EQ(std::memcmp(want.data() + 1, got.data() + 1, 4 * 69), 0);
  }
}

}  // namespace
