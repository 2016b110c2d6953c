#include "dsp/core/tests/fft_forward_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/tests/fft_scalar_model.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"

namespace fft_forward_bits {
namespace {

float FromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

float Ordinary(std::mt19937& random) {
  return float(int32_t(random() >> 8) - (1 << 23)) / float(1 << 23);
}

float AnyBits(std::mt19937& random) { return FromBits(random()); }

// Random sign and mantissa, the exponent field uniform in 0..170.
float WideRange(std::mt19937& random) {
  const uint32_t r = random();
  return FromBits((r & 0x80000000u) | ((r >> 8) % 171) << 23 | (random() & 0x7FFFFFu));
}

float Subnormal(std::mt19937& random) {
  const uint32_t r = random();
  return FromBits((r & 0x80000000u) | (r % 16 == 0 ? 0 : (random() & 0x7FFFFFu)));
}

template <typename Generate>
void FillWith(float* re, float* im, int64_t n, std::mt19937& random, Generate generate) {
  for (int64_t i = 0; i < n; ++i) re[i] = generate(random), im[i] = generate(random);
}

void Fill(Kind kind, float* re, float* im, int64_t n, std::mt19937& random) {
  switch (kind) {
    case Kind::kOrdinary: return FillWith(re, im, n, random, Ordinary);
    case Kind::kWideRange: return FillWith(re, im, n, random, WideRange);
    case Kind::kSubnormal: return FillWith(re, im, n, random, Subnormal);
    case Kind::kAnyBits: return FillWith(re, im, n, random, AnyBits);
    case Kind::kSignedZeros: {
      FillWith(re, im, n, random, [](std::mt19937& r) { return FromBits(r() & 0x80000000u); });
      const uint64_t at = random() % uint64_t(n);
      re[at] = float(int32_t(random() % 9) - 4);
      return;
    }
    case Kind::kNearOverflow: {
      // Sums of n values of this size reach the largest float about when
      // the last passes do.
      const int32_t exponent = 127 - std::countr_zero(uint64_t(n)) / 2 + int32_t(random() % 3);
      FillWith(re, im, n, random,
               [exponent](std::mt19937& r) { return std::ldexp(Ordinary(r), exponent); });
      return;
    }
    case Kind::kOneInfinity: {
      FillWith(re, im, n, random, Ordinary);
      float* array = random() % 2 != 0 ? re : im;
      const uint64_t at = random() % uint64_t(n);
      array[at] = FromBits((random() & 0x80000000u) | 0x7F800000u);
      return;
    }
  }
}

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::kOrdinary: return "ordinary";
    case Kind::kWideRange: return "wide range";
    case Kind::kSignedZeros: return "signed zeros";
    case Kind::kSubnormal: return "subnormal";
    case Kind::kAnyBits: return "any bits";
    case Kind::kNearOverflow: return "near overflow";
    case Kind::kOneInfinity: return "one infinity";
  }
  return "?";
}

// The same bits, but for the payload of a NaN: which NaN operand an
// operation passes on depends on the operand order the compiler picks for an
// addition or a multiplication, in the library and in the model alike.
bool Same(float got, float want) {
  return std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want) ||
         (got != got && want != want);
}

void ExpectSameBits(const float* got, const std::vector<float>& want, const char* array) {
  int64_t differing = 0, first = -1;
  for (size_t i = 0; i < want.size(); ++i) {
    if (!Same(got[i], want[i])) {
      if (differing++ == 0) first = int64_t(i);
    }
  }
  if (differing == 0) return;
  std::ostringstream text;
  text << differing << " " << array << " floats differ from the model; the first at " << first
       << ": 0x" << std::hex << std::bit_cast<uint32_t>(got[first]) << " for 0x"
       << std::bit_cast<uint32_t>(want[size_t(first)]);
  ADD_FAILURE() << text.str();
}

}  // namespace

std::string Describe(Kind kind, int32_t input, int32_t scaled, Layout layout) {
  std::ostringstream text;
  text << Name(kind) << " input " << input << (scaled != 0 ? ", scaled" : ", unscaled") << ", real "
       << (layout.reInPlace ? "in place" : "apart") << ", imaginary "
       << (layout.imInPlace ? "in place" : "apart") << ", offsets " << layout.srcOffset << "/"
       << layout.dstOffset;
  return text.str();
}

void Check(const FftPlanRecord* plan, int64_t n, Kind kind, Layout layout, std::mt19937& random) {
  std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
  Fill(kind, re.data(), im.data(), n, random);
  std::vector<float> wantRe(static_cast<size_t>(n)), wantIm(static_cast<size_t>(n));
  fft_scalar_model::Forward(plan, re.data(), im.data(), wantRe.data(), wantIm.data());

  GuardedBuffer srcRe(4 * n, layout.srcOffset), srcIm(4 * n, layout.srcOffset);
  std::memcpy(srcRe.Floats(), re.data(), size_t(4 * n));
  std::memcpy(srcIm.Floats(), im.data(), size_t(4 * n));
  GuardedBuffer dstRe(layout.reInPlace ? 0 : 4 * n, layout.dstOffset);
  GuardedBuffer dstIm(layout.imInPlace ? 0 : 4 * n, layout.dstOffset);
  float* outRe = layout.reInPlace ? srcRe.Floats() : dstRe.Floats();
  float* outIm = layout.imInPlace ? srcIm.Floats() : dstIm.Floats();
  std::vector<uint8_t> work(size_t(plan->workBytes) + 32);
  ASSERT_EQ(
      column0::ComplexFftForward(srcRe.Floats(), srcIm.Floats(), outRe, outIm, plan, work.data()),
      StatusOk);
  ExpectSameBits(outRe, wantRe, "real");
  ExpectSameBits(outIm, wantIm, "imaginary");
  EXPECT_TRUE(srcRe.GuardsIntact() && srcIm.GuardsIntact() && dstRe.GuardsIntact() &&
              dstIm.GuardsIntact());
  if (!layout.reInPlace) {
    EXPECT_EQ(std::memcmp(srcRe.Floats(), re.data(), size_t(4 * n)), 0) << "real source changed";
  }
  if (!layout.imInPlace) {
    EXPECT_EQ(std::memcmp(srcIm.Floats(), im.data(), size_t(4 * n)), 0)
        << "imaginary source changed";
  }
}

}  // namespace fft_forward_bits
