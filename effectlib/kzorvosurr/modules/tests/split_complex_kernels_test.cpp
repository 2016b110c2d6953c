#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"
#include "effectlib/kzorvosurr/tests/support/float_bits.h"

namespace {

using float_bits::Bits;
using Kernel = void (*)(SplitComplexBuffer&, const SplitComplexBuffer&,
                        const SplitComplexBuffer&, int32_t);
using Value = std::complex<float>;

SplitComplexBuffer Make(const std::vector<Value>& values) {
  SplitComplexBuffer b(static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    b.re[i] = values[i].real();
    b.im[i] = values[i].imag();
  }
  return b;
}

Value At(const SplitComplexBuffer& b, int32_t i) { return {b.re[i], b.im[i]}; }

// Special values in about half of the operands.
float AnyFloat(std::mt19937& generator) { return float_bits::AnyFloat(generator, 2); }

// Here d is the destination's value before the call: the Mac kernels add to it, the two Mul
// kernels must overwrite it.
struct OneElementCase {
  const char* name;
  Kernel kernel;
  Value d, x, y, expected;
};

TEST(SpectrumKernels, OneElementAgainstHandValues) {
  // By hand, x y = (3 - 8) + (4 + 6)i = -5 + 10i and conj(x) y = (3 + 8) + (4 - 6)i = 11 - 2i.
  // Adding d to the first gives -4.5 + 9.75i.
  const Value x{1, 2}, y{3, 4}, d{0.5f, -0.25f};
  // In the order cases both products of the real part are 1e8 in size, where neighbouring floats
  // are 8 apart. 1e8 + 1 rounds back to 1e8, so adding d early would leave 0 instead of 1.
  const OneElementCase cases[] = {
      {"ComplexMul", ComplexMul, d, x, y, {-5, 10}},
      {"ComplexMulConj", ComplexMulConj, d, x, y, {11, -2}},
      {"ComplexMac", ComplexMac, d, x, y, {-4.5f, 9.75f}},
      // x conj(y) = 11 + 2i
      {"ComplexMacConjReversed", ComplexMacConjReversed, d, x, y, {11.5f, 1.75f}},
      // conj(x y) = -5 - 10i
      {"ComplexMacConjProductReversed", ComplexMacConjProductReversed, d, x, y, {-4.5f, -10.25f}},
      // The accumulation comes after the product: the products cancel exactly
      // and the 1 survives, which adding it into either term first would lose.
      {"ComplexMac order", ComplexMac, {1, 1}, {1e4f, 1e4f}, {1e4f, 1e4f}, {1, 2e8f}},
      {"ComplexMacConjReversed order", ComplexMacConjReversed, {1, 1}, {1e4f, -1e4f}, {1e4f, 1e4f},
       {1, -2e8f}},
      {"ComplexMacConjProductReversed order", ComplexMacConjProductReversed, {1, 1}, {1e4f, 1e4f},
       {1e4f, 1e4f}, {1, -2e8f}},
  };
  for (const OneElementCase& c : cases) {
    SplitComplexBuffer db = Make({c.d}), xb = Make({c.x}), yb = Make({c.y});
    // With one element the mirrored index is 1 - 1 - 0 = 0, so the reversed kernels pair the same
    // values as the others.
    c.kernel(db, xb, yb, 1);
    EXPECT_EQ(At(db, 0), c.expected) << c.name;
    EXPECT_EQ(At(xb, 0), c.x) << c.name << ": operand changed";
    EXPECT_EQ(At(yb, 0), c.y) << c.name << ": operand changed";
  }
}

TEST(SpectrumKernels, ElementwiseOverLongerBuffers) {
  const std::vector<Value> xs = {{1, 2}, {-1, 0.5f}, {0, -3}, {2, 2}};
  const std::vector<Value> ys = {{3, 4}, {2, -1}, {0.25f, 1}, {-1, 1}};
  SplitComplexBuffer x = Make(xs), y = Make(ys);
  SplitComplexBuffer mul = Make(std::vector<Value>(4)), conj = Make(std::vector<Value>(4));
  SplitComplexBuffer mac = Make(std::vector<Value>(4, {1, -1}));
  ComplexMul(mul, x, y, 4);
  ComplexMulConj(conj, x, y, 4);
  ComplexMac(mac, x, y, 4);
  for (int32_t i = 0; i < 4; ++i) {
    // Exact: every product and sum of these small values is representable.
    EXPECT_EQ(At(mul, i), xs[i] * ys[i]) << i;
    // ComplexMulConj conjugates x, its second argument, whereas ComplexMacConjReversed conjugates
    // y.
    EXPECT_EQ(At(conj, i), std::conj(xs[i]) * ys[i]) << i;
    EXPECT_EQ(At(mac, i), xs[i] * ys[i] + Value(1, -1)) << i;
  }
}

// With x = 1 the reversed kernels add conj(y[m]) to d[i], so the result
// shows which y each element was paired with.
TEST(SpectrumKernels, ReversedKernelsMirrorFromDestinationCount) {
  struct Case {
    int32_t length, n;
  };
  for (Kernel kernel : {ComplexMacConjReversed, ComplexMacConjProductReversed}) {
    // Cases with n below length tell the two possible mirrors apart. For length 4 and n 3,
    // elements 0, 1, 2 pair with y[3], y[2], y[1]; mirroring from n would pair them with y[2],
    // y[1], y[0].
    for (const Case c : {Case{3, 3}, Case{3, 2}, Case{4, 4}, Case{4, 3}, Case{5, 1}}) {
      std::vector<Value> ys;
      // Every y differs in both parts, so a wrong index shows in the sum. With length 3, element 0
      // takes y[2] = 21 + 22i and becomes 121 + 78i.
      for (int32_t k = 0; k < c.length; ++k) ys.push_back({10.0f * k + 1, 10.0f * k + 2});
      SplitComplexBuffer d = Make(std::vector<Value>(c.length, {100, 100}));
      SplitComplexBuffer x = Make(std::vector<Value>(c.length, {1, 0}));
      SplitComplexBuffer y = Make(ys);
      kernel(d, x, y, c.n);
      for (int32_t i = 0; i < c.length; ++i) {
        const Value expected =
            i < c.n ? Value(100, 100) + std::conj(ys[c.length - 1 - i]) : Value(100, 100);
        EXPECT_EQ(At(d, i), expected) << "length " << c.length << ", n " << c.n << ", i " << i;
      }
    }
  }
}

// An element gives the same bits in a group of four as one by one, NaN
// payloads included: where two NaNs meet, the operand order decides which
// comes out, and both paths keep the same order.
TEST(SpectrumKernels, GroupsAndSingleElementsAgreeOnEveryValue) {
  const Kernel kernels[] = {ComplexMul, ComplexMulConj, ComplexMac, ComplexMacConjReversed,
                            ComplexMacConjProductReversed};
  std::mt19937 generator(7);
  for (Kernel kernel : kernels) {
    for (int32_t trial = 0; trial < 500; ++trial) {
      // n 4 runs elements 0 .. 2 as part of a group, n 3 one by one.
      SplitComplexBuffer x(4), y(4), grouped(4), single(4);
      for (int32_t i = 0; i < 4; ++i) {
        x.re[i] = AnyFloat(generator), x.im[i] = AnyFloat(generator);
        y.re[i] = AnyFloat(generator), y.im[i] = AnyFloat(generator);
        grouped.re[i] = single.re[i] = AnyFloat(generator);
        grouped.im[i] = single.im[i] = AnyFloat(generator);
      }
      kernel(grouped, x, y, 4);
      kernel(single, x, y, 3);
      for (int32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(Bits(grouped.re[i]), Bits(single.re[i])) << "trial " << trial << ", element " << i;
        ASSERT_EQ(Bits(grouped.im[i]), Bits(single.im[i])) << "trial " << trial << ", element " << i;
      }
    }
  }
}

TEST(SpectrumKernels, NoCountTouchesNothing) {
  SplitComplexBuffer d = Make({{7, 8}, {9, 10}}), x = Make({{1, 2}, {3, 4}});
  SplitComplexBuffer none;  // null arrays: any access would crash
  for (Kernel kernel : {ComplexMul, ComplexMulConj, ComplexMac, ComplexMacConjReversed,
                        ComplexMacConjProductReversed}) {
    for (int32_t n : {0, -1, -5}) {
      kernel(d, x, x, n);
      kernel(none, none, none, n);
    }
  }
  const ComplexTerm terms[] = {{none.re, none.im, none.re, none.im}, {none.re, none.im, none.re, none.im}};
  for (int32_t n : {0, -1, -5}) {
    ComplexMulMacConjReversed(none, none, none, none, n);
    ComplexMulConjMacConjProductReversed(none, none, none, none, n);
    ComplexMacTerms(none, terms, 2, n);
  }
  ComplexMacTerms(d, nullptr, 0, 2);
  EXPECT_EQ(At(d, 0), Value(7, 8));
  EXPECT_EQ(At(d, 1), Value(9, 10));
}


// The scalar formulas of the header, element by element, in single precision.
Value Expected(Kernel kernel, Value d, Value x, Value y) {
  // The parentheses below fix the rounding: the two products combine first and d is added last.
  // Regrouping them can change the last bit and fail the exact comparison.
  const float xr = x.real(), xi = x.imag(), yr = y.real(), yi = y.imag();
  const float dr = d.real(), di = d.imag();
  if (kernel == ComplexMul) return {yr * xr - yi * xi, yr * xi + xr * yi};
  if (kernel == ComplexMulConj) return {yr * xr + yi * xi, xr * yi - yr * xi};
  if (kernel == ComplexMac) return {(yr * xr - yi * xi) + dr, (yr * xi + xr * yi) + di};
  if (kernel == ComplexMacConjReversed) return {(xr * yr + xi * yi) + dr, (xi * yr - xr * yi) + di};
  // What remains is ComplexMacConjProductReversed, so a kernel added to the test's list needs a
  // branch of its own above.
  return {(xr * yr - xi * yi) + dr, (-(xi * yr) - xr * yi) + di};
}

// Groups of four elements and the rest give exactly the per-element formula,
// whatever the length, the views' offsets and the destination's count.
TEST(SpectrumKernels, EveryLengthMatchesTheElementFormulaBitForBit) {
  const Kernel kernels[] = {ComplexMul, ComplexMulConj, ComplexMac, ComplexMacConjReversed,
                            ComplexMacConjProductReversed};
  uint32_t seed = 1;
  // A repeatable generator: the unsigned product wraps by definition, and the top 24 bits, shifted
  // to -2^23 up to 2^23 - 1, convert to float exactly. Dividing by 3e5 gives values within about
  // 28 of zero.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / 3e5f;
  };
  for (Kernel kernel : kernels) {
    const bool reversed = kernel == ComplexMacConjReversed || kernel == ComplexMacConjProductReversed;
    // The lengths fall below, on and just above multiples of four, so both the groups and the
    // leftover elements are exercised; 513 leaves a single one.
    for (int32_t n : {1, 3, 4, 5, 7, 8, 9, 13, 64, 513}) {
      for (int32_t offset : {0, 1, 3}) {
        // The largest offset, 3, plus the longest view, n + 1, needs n + 4 elements, so all views
        // fit.
        const int32_t total = n + 8;
        SplitComplexBuffer dStore(total), xStore(total), yStore(total);
        for (SplitComplexBuffer* b : {&dStore, &xStore, &yStore}) {
          for (int32_t i = 0; i < total; ++i) b->re[i] = next(), b->im[i] = next();
        }
        SplitComplexBuffer d, x, y;
        // The reversed kernels mirror from d's count: give d one more value.
        dStore.GetView(d, offset, reversed ? n + 1 : n);
        xStore.GetView(x, offset, n);
        // With d.n = n + 1 the reversed kernels read y[n] down to y[1], so y needs the extra
        // element while x, read forwards, does not.
        yStore.GetView(y, offset, reversed ? n + 1 : n);
        // The expected values are taken before the call, because the kernel overwrites the d they
        // depend on.
        std::vector<Value> expect;
        for (int32_t i = 0; i < n; ++i) {
          expect.push_back(Expected(kernel, At(d, i), At(x, i), At(y, reversed ? d.n - 1 - i : i)));
        }
        // For the reversed kernels this is d[n], the one element past the count; for the others
        // the value is not used.
        const Value untouched = At(d, n - 1 + (reversed ? 1 : 0));
        kernel(d, x, y, n);
        for (int32_t i = 0; i < n; ++i) {
          ASSERT_EQ(At(d, i).real(), expect[size_t(i)].real()) << "n " << n << " element " << i;
          ASSERT_EQ(At(d, i).imag(), expect[size_t(i)].imag()) << "n " << n << " element " << i;
        }
        if (reversed) {
          EXPECT_EQ(At(d, n), untouched) << "only n elements are written";
        }
      }
    }
  }
}


using FusedKernel = void (*)(SplitComplexBuffer&, const SplitComplexBuffer&, const SplitComplexBuffer&,
                             const SplitComplexBuffer&, int32_t);

struct FusedCase {
  const char* name;
  FusedKernel fused;
  Kernel first, second;
};

// The fused split and merge leave every bit that their two kernels leave,
// NaN payloads included, whatever the length, offset and destination count.
TEST(SpectrumKernels, FusedKernelsEqualTheirTwoPassesBitForBit) {
  const FusedCase cases[] = {
      {"split", ComplexMulMacConjReversed, ComplexMul, ComplexMacConjReversed},
      {"merge", ComplexMulConjMacConjProductReversed, ComplexMulConj, ComplexMacConjProductReversed},
  };
  std::mt19937 generator(31);
  for (const FusedCase& c : cases) {
    for (int32_t n : {1, 3, 4, 6, 9, 512}) {
      for (int32_t offset : {0, 2}) {
        const int32_t total = n + 4;
        SplitComplexBuffer xStore(total), wStore(total), yStore(total), once(total), twice(total);
        for (SplitComplexBuffer* b : {&xStore, &wStore, &yStore, &once}) {
          for (int32_t i = 0; i < total; ++i) b->re[i] = AnyFloat(generator), b->im[i] = AnyFloat(generator);
        }
        std::memcpy(twice.re, once.re, sizeof(float) * size_t(total));
        std::memcpy(twice.im, once.im, sizeof(float) * size_t(total));
        // Counts as the split gives them: d and y one value longer than n.
        SplitComplexBuffer x, w, y, fused, reference;
        xStore.GetView(x, offset, n);
        wStore.GetView(w, offset, n);
        yStore.GetView(y, offset, n + 1);
        once.GetView(fused, offset, n + 1);
        twice.GetView(reference, offset, n + 1);
        c.fused(fused, x, w, y, n);
        c.first(reference, x, y, n);
        c.second(reference, w, y, n);
        for (int32_t i = 0; i < total; ++i) {
          ASSERT_EQ(Bits(once.re[i]), Bits(twice.re[i])) << c.name << ", n " << n << ", value " << i;
          ASSERT_EQ(Bits(once.im[i]), Bits(twice.im[i])) << c.name << ", n " << n << ", value " << i;
        }
      }
    }
  }
}

// A run of products gives the bits of ComplexMac term after term, whatever
// the number of terms and the length.
TEST(SpectrumKernels, TermsEqualComplexMacTermAfterTermBitForBit) {
  std::mt19937 generator(37);
  for (int32_t terms : {1, 2, 3, 4, 5, 6, 7}) {
    for (int32_t n : {3, 8, 513}) {
      std::vector<SplitComplexBuffer> xs, ys;
      std::vector<ComplexTerm> list;
      for (int32_t k = 0; k < terms; ++k) {
        for (auto* buffers : {&xs, &ys}) {
          buffers->emplace_back(n);
          for (int32_t i = 0; i < n; ++i) {
            buffers->back().re[i] = AnyFloat(generator), buffers->back().im[i] = AnyFloat(generator);
          }
        }
      }
      for (int32_t k = 0; k < terms; ++k) {
        const SplitComplexBuffer &x = xs[size_t(k)], &y = ys[size_t(k)];
        list.push_back({x.re, x.im, y.re, y.im});
      }
      SplitComplexBuffer once(n + 1), each(n + 1);
      for (int32_t i = 0; i <= n; ++i) {
        once.re[i] = each.re[i] = AnyFloat(generator);
        once.im[i] = each.im[i] = AnyFloat(generator);
      }
      ComplexMacTerms(once, list.data(), terms, n);
      for (int32_t k = 0; k < terms; ++k) ComplexMac(each, xs[size_t(k)], ys[size_t(k)], n);
      for (int32_t i = 0; i <= n; ++i) {
        ASSERT_EQ(Bits(once.re[i]), Bits(each.re[i])) << terms << " terms, n " << n << ", value " << i;
        ASSERT_EQ(Bits(once.im[i]), Bits(each.im[i])) << terms << " terms, n " << n << ", value " << i;
      }
    }
  }
}

}  // namespace
