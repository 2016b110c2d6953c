// ComplexFftForward: statuses in their order, work buffers, allocation, and
// numerics against the double-precision reference for every order 0..22 in
// every column (column 1 on processors with SSE3, columns 2 and 3 with
// SSSE3); column 3 bit for bit column 2.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/fft_split_signal.h"
#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"

namespace {

using fft_reference::Spectrum;

using ForwardFn = int32_t (*)(const float*, const float*, float*, float*, const FftPlanRecord*,
                              uint8_t*);
// Indexed by column number, in the same order as kCreate below: a plan made by kCreate[c] is
// passed to kForward[c], so a new column has to enter both tables at the same position.
const ForwardFn kForward[] = {column0::ComplexFftForward, column1::ComplexFft::ComplexFftForward,
                              column2::ComplexFft::ComplexFftForward, column3::ComplexFft::ComplexFftForward};
using CreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);
const CreateFn kCreate[] = {column0::ComplexFftCreate, column1::ComplexFft::ComplexFftCreate,
                            column2::ComplexFft::ComplexFftCreate, column3::ComplexFft::ComplexFftCreate};

// Column 0 runs without a processor check. The order of the two lines matters: columns 2 and 3
// have returned before the SSE3 question is reached, which is then left to column 1.
bool ColumnRuns(int32_t column) {
  if (column >= 2) return __builtin_cpu_supports("ssse3");
  return column == 0 || __builtin_cpu_supports("sse3");
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave just the helper and the test body would go on into the unsupported
// instructions.
#define SKIP_UNLESS_COLUMN_RUNS(column)                                                   \
  if (!ColumnRuns(column)) {                                                             \
    GTEST_SKIP() << "column " << (column) << " needs an instruction set this processor " \
                 << "lacks";                                                             \
  }

// Owns one plan record from creation to the end of the scope. Copying is deleted because two
// owners would destroy the same record twice. The constructor uses EXPECT_EQ since the ASSERT
// macros return from their function and do not compile in a constructor.
class Plan {
 public:
  Plan(int32_t order, int32_t option, int32_t column = 0) {
    EXPECT_EQ(kCreate[column](&plan_, order, option, 0), StatusOk);
  }
  ~Plan() { ComplexFftDestroy(plan_); }
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
  FftPlanRecord* operator->() const { return plan_; }
  FftPlanRecord* get() const { return plan_; }

 private:
  FftPlanRecord* plan_ = nullptr;
};

// Marks output elements that were not written. No transform of the constant inputs used with it
// gives this value, and float holds it exactly, so a plain equality check is enough.
constexpr float kSentinel = -12345.0f;

// The parameter is the column number, an index into kForward and kCreate.
class ForwardChecks : public testing::TestWithParam<int32_t> {};

// There is no processor skip here, so plan creation and each refusal have to work for all four
// columns even on a processor without SSE3 or SSSE3.
TEST_P(ForwardChecks, StatusesInTheirOrderWriteNothing) {
  const int32_t column = GetParam();
  const ForwardFn forward = kForward[column];
  Plan plan(2, FftScaleNone, column);
  std::vector<float> re(4, 1.0f), im(4, 2.0f), dre(4, kSentinel), dim(4, kSentinel);
  // A null plan is refused although all four arrays are valid; the next line does the same with
  // nothing valid.
  EXPECT_EQ(forward(re.data(), im.data(), dre.data(), dim.data(), nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(forward(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), ErrNullPointer);
  // The second call in the loop fixes the order of the checks: with a wrong id and null arrays
  // together, the id is reported and not the null pointers.
  for (int32_t id : {FftPlanIdReal, FftPlanIdDestroyed, 4}) {
    plan->id = id;
    EXPECT_EQ(forward(re.data(), im.data(), dre.data(), dim.data(), plan.get(), nullptr), ErrTagMismatch);
    EXPECT_EQ(forward(nullptr, nullptr, nullptr, nullptr, plan.get(), nullptr), ErrTagMismatch);
  }
  // The id has to be put back before the array checks, which would otherwise all end in
  // ErrTagMismatch. It also hands the destructor a complex plan again.
  plan->id = FftPlanIdComplex;
  // One array is null in each of the four calls, so a check left out for a single argument shows
  // up.
  EXPECT_EQ(forward(nullptr, im.data(), dre.data(), dim.data(), plan.get(), nullptr), ErrNullPointer);
  EXPECT_EQ(forward(re.data(), nullptr, dre.data(), dim.data(), plan.get(), nullptr), ErrNullPointer);
  EXPECT_EQ(forward(re.data(), im.data(), nullptr, dim.data(), plan.get(), nullptr), ErrNullPointer);
  EXPECT_EQ(forward(re.data(), im.data(), dre.data(), nullptr, plan.get(), nullptr), ErrNullPointer);
  for (float v : dre) EXPECT_EQ(v, kSentinel);
  for (float v : dim) EXPECT_EQ(v, kSentinel);
}

// A plan that needs a work buffer, called without one: the buffer is
// allocated and freed by the call, and a refused allocation writes nothing.
TEST_P(ForwardChecks, WorkBufferAllocatedPerCallOrRefused) {
  const int32_t column = GetParam();
  SKIP_UNLESS_COLUMN_RUNS(column);
  Plan plan(13, FftScaleNone, column);
  // Both later expectations rest on this: with workBytes 0 the call would have no buffer to
  // allocate and nothing to refuse.
  ASSERT_EQ(plan->workBytes, column == 0 ? 1024 : 65536);
  const int32_t n = 1 << 13;
  std::vector<float> re(n, 1.0f), im(n, 0.0f), dre(n, kSentinel), dim(n, kSentinel);
  {
    memory_probe::Scope probe;
    // With no allocation allowed to succeed, the call's first request is refused. The enclosing
    // block ends this probe before the counting one starts, so the refusal does not reach the
    // second call.
    memory_probe::FailAfter(0);
    EXPECT_EQ(kForward[column](re.data(), im.data(), dre.data(), dim.data(), plan.get(), nullptr),
              ErrNoMemory);
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(dre[size_t(i)], kSentinel);
  }
  memory_probe::Scope probe;
  const int32_t status =
      kForward[column](re.data(), im.data(), dre.data(), dim.data(), plan.get(), nullptr);
  EXPECT_EQ(memory_probe::Get().allocations, 1);
  // The request is the plan's workBytes and 40 bytes more: 1024 + 40 = 1064 for column 0 and 65536
  // + 40 = 65576 for the others.
  EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t(plan->workBytes) + 40);
  EXPECT_EQ(memory_probe::Get().releases, 1);
  EXPECT_EQ(status, StatusOk);
  // Bin 0 is the sum of the inputs, here 8192 ones. That is an integer float represents exactly,
  // so the comparison needs no tolerance.
  EXPECT_EQ(dre[0], float(n));
}

INSTANTIATE_TEST_SUITE_P(Columns, ForwardChecks, testing::Values(0, 1, 2, 3));

// The effect's transform: 512 points, no scaling, out of place, no work
// buffer, no allocation. No order up to 12 allocates.
TEST(ComplexFftForward, OrdersUpTo12AllocateNothing) {
  for (int32_t order = 0; order <= 12; ++order) {
    Plan plan(order, FftScaleNone);
    const int32_t n = 1 << order;
    std::vector<float> re(n, 1.0f), im(n, 0.0f), dre(n), dim(n);
    // Starts after the plan and the vectors exist, so their allocations are not counted. Being
    // declared last it also ends first, before the plan is destroyed.
    memory_probe::Scope probe;
    EXPECT_EQ(ComplexFftForward(re.data(), im.data(), dre.data(), dim.data(), plan.get(), nullptr),
              StatusOk);
    EXPECT_EQ(memory_probe::Get().allocations, 0) << order;
    EXPECT_EQ(dre[0], float(n));
  }
}

// workBytes 0: a caller's buffer is not touched. Order 13: a buffer of
// workBytes + 31 bytes suffices at any alignment, and nothing is allocated.
TEST(ComplexFftForward, CallerWorkBuffers) {
  {
    Plan plan(9, FftScaleNone);
    std::vector<float> re(512, 1.0f), im(512, 0.0f), dre(512), dim(512);
    // With no usable bytes at all, a write through this pointer would land in a guard.
    GuardedBuffer none(0, 0);
    EXPECT_EQ(ComplexFftForward(re.data(), im.data(), dre.data(), dim.data(), plan.get(), none.Bytes()),
              StatusOk);
    EXPECT_TRUE(none.GuardsIntact());
  }
  Plan plan(13, FftScaleNone);
  const int32_t n = 1 << 13;
  const Spectrum x = fft_reference::RandomSignal(n, 13);
  // The reference comes from a call that allocates its own buffer, so the loop below also compares
  // caller buffers with that path.
  SplitSignal in(n, 0), reference(n, 0);
  in.Set(x);
  ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), reference.re.Floats(),
                              reference.im.Floats(), plan.get(), nullptr),
            StatusOk);
  // The 32 offsets cover every position relative to a 32-byte boundary.
  for (int32_t offset = 0; offset < 32; ++offset) {
    SplitSignal out(n, 0);
    // Rounding a start up to a multiple of 32 skips at most 31 bytes. A start one byte past a
    // boundary skips exactly 31 and leaves the 1024 bytes that column 0 needs at order 13, so one
    // byte less would not do.
    GuardedBuffer work(1024 + 31, offset);
    memory_probe::Scope probe;
    ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), out.re.Floats(), out.im.Floats(),
                                plan.get(), work.Bytes()),
              StatusOk);
    EXPECT_EQ(memory_probe::Get().allocations, 0);
    EXPECT_TRUE(work.GuardsIntact()) << offset;
    EXPECT_TRUE(out.SameBits(reference)) << offset;
  }
}

// The scale options: Inverse leaves the forward result unscaled bit for bit;
// Forward and Sqrt multiply it by their factor, at every order's path.
TEST(ComplexFftForward, ScaleOptionsOfTheForwardDirection) {
  for (int32_t order : {0, 2, 3, 4, 9, 11, 12, 13}) {
    const int32_t n = 1 << order;
    const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 100));
    SplitSignal in(n, 0), none(n, 0), inverse(n, 0), scaled(n, 0);
    in.Set(x);
    Plan pNone(order, FftScaleNone), pInverse(order, FftScaleInverse), pForward(order, FftScaleForward);
    std::vector<uint8_t> work(32768 + 32);
    ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), none.re.Floats(), none.im.Floats(), pNone.get(), work.data()), StatusOk);
    ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), inverse.re.Floats(), inverse.im.Floats(), pInverse.get(), work.data()), StatusOk);
    ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), scaled.re.Floats(), scaled.im.Floats(), pForward.get(), work.data()), StatusOk);
    EXPECT_TRUE(none.SameBits(inverse)) << order;
    // The expected values come from the call's own unscaled output and not from the reference. The
    // transform's rounding error drops out, and the bound can sit near the rounding of a single
    // float operation, 2^-24 or about 6e-8.
    Spectrum want = none.Get();
    for (auto& v : want) v /= double(n);
    EXPECT_LT(fft_reference::RelativeL2(scaled.Get(), want), 1e-7) << order;
  }
}

// Small enough to check by hand: bin 1 is 1 - 2i - 3 + 4i = -2 + 2i and bin 2 is 1 - 2 + 3 - 4 =
// -2. The signs of the imaginary parts pin the direction, as a positive exponent would swap bins 1
// and 3.
TEST(ComplexFftForward, FourPointExample) {
  const float re[4] = {1, 2, 3, 4}, im[4] = {0, 0, 0, 0};
  float dre[4], dim[4];
  Plan plain(2, FftScaleNone), quarter(2, FftScaleForward);
  ASSERT_EQ(ComplexFftForward(re, im, dre, dim, plain.get(), nullptr), StatusOk);
  const float wantRe[4] = {10, -2, -2, -2}, wantIm[4] = {0, 2, 0, -2};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(dre[k], wantRe[k]);
    EXPECT_EQ(dim[k], wantIm[k]);
  }
  ASSERT_EQ(ComplexFftForward(re, im, dre, dim, quarter.get(), nullptr), StatusOk);
  for (int32_t k = 0; k < 4; ++k) {
    // Division by 4 is exact in float, 10 becoming 2.5 and -2 becoming -0.5, so the scaled results
    // are compared for equality too.
    EXPECT_EQ(dre[k], wantRe[k] / 4);
    EXPECT_EQ(dim[k], wantIm[k] / 4);
  }
}

// Order 0 is the identity, also for the scaled options (factor 1).
TEST(ComplexFftForward, OnePointIsTheIdentity) {
  for (int32_t option : {FftScaleNone, FftScaleForward, FftScaleSqrt, FftScaleInverse}) {
    Plan plan(0, option);
    // The magnitudes are far apart on purpose of the check: if the two parts were added anywhere,
    // 1e-30 would vanish beside 3.25 and the equality below would fail.
    const float re = -3.25f, im = 1e-30f;
    float dre = 0, dim = 0;
    ASSERT_EQ(ComplexFftForward(&re, &im, &dre, &dim, plan.get(), nullptr), StatusOk);
    EXPECT_EQ(dre, re);
    EXPECT_EQ(dim, im);
  }
}

// Column and order of the transform tests: column 0 for orders 0..last0,
// columns 1 to 3 for orders 0..22.
using ColumnOrder = std::tuple<int32_t, int32_t>;

// Column 0 has its own upper limit, the others stop at 22. ColumnOrders(22) gives 23 + 3 * 23 = 92
// cases, ColumnOrders(23) one more.
std::vector<ColumnOrder> ColumnOrders(int32_t last0) {
  std::vector<ColumnOrder> cases;
  for (int32_t order = 0; order <= last0; ++order) cases.emplace_back(0, order);
  for (int32_t column = 1; column <= 3; ++column) {
    for (int32_t order = 0; order <= 22; ++order) cases.emplace_back(column, order);
  }
  return cases;
}

// Gives names such as Column2Order13. googletest requires them to be unique and made of letters,
// digits and underscores, so the tuple cannot be printed with its punctuation.
std::string ColumnOrderName(const testing::TestParamInfo<ColumnOrder>& info) {
  return "Column" + std::to_string(std::get<0>(info.param)) + "Order" +
         std::to_string(std::get<1>(info.param));
}

// Every order against the reference: out of place and in place (bit for bit
// the same), every scale option, arrays at offsets 0, 4, 8 and 12 bytes, and
// a caller work buffer of exactly workBytes + 32 bytes at a skewed start with
// canaries behind it. The largest orders run a rotating subset.
class ForwardNumerics : public testing::TestWithParam<ColumnOrder> {};

TEST_P(ForwardNumerics, MatchesTheReference) {
  const auto [column, order] = GetParam();
  SKIP_UNLESS_COLUMN_RUNS(column);
  const int64_t n = int64_t{1} << order;
  // The seed depends on the order alone, so each column transforms the same signal.
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order * 31 + 7));
  const Spectrum want = fft_reference::Dft(x, -1);
  const int32_t options[] = {FftScaleNone, FftScaleForward, FftScaleInverse, FftScaleSqrt};
  const int32_t offsets[] = {0, 4, 8, 12};
  const bool thorough = order <= 16;
  for (int32_t o = 0; o < 4; ++o) {
    // Above order 16 two options remain, with one offset each. Order 18 takes options 2 and 3 at
    // offsets 0 and 4; order 19 takes options 3 and 0 at offsets 8 and 12. Up to order 16 all 16
    // combinations run.
    if (!thorough && o != order % 4 && o != (order + 1) % 4) continue;
    Plan plan(order, options[o], column);
    // The factor is taken from the plan and applies when the plan scales the forward direction;
    // otherwise the expected spectrum is the plain one.
    const double factor = plan->scaleForward != 0 ? double(plan->scaleFactor) : 1.0;
    Spectrum scaled = want;
    for (auto& v : scaled) v *= factor;
    for (int32_t f = 0; f < 4; ++f) {
      if (!thorough && f != (order + o) % 4) continue;
      const int32_t offset = offsets[f];
      const int32_t workBytes = plan->workBytes > 0 ? plan->workBytes + 32 : 0;
      // The start moves with order and offset, for instance 19 bytes at order 13 with f = 2, and
      // the 32 extra bytes leave room to align it. A plan without work bytes gets an empty buffer
      // here and a null pointer in the calls.
      GuardedBuffer work(workBytes, (order + 3 * f) % 32);
      SplitSignal in(n, offset), out(n, offset);
      in.Set(x);
      ASSERT_EQ(kForward[column](in.re.Floats(), in.im.Floats(), out.re.Floats(), out.im.Floats(),
                                 plan.get(), workBytes > 0 ? work.Bytes() : nullptr),
                StatusOk);
      const double error = fft_reference::RelativeL2(out.Get(), scaled);
      EXPECT_LT(error, fft_reference::ErrorBound(order)) << "option " << options[o] << " offset " << offset;
      // Written in scientific form because std::to_string prints six decimals and would show an
      // error of 1e-7 as zero.
      std::ostringstream measured;
      measured << std::scientific << error;
      RecordProperty("error_" + std::to_string(o) + "_" + std::to_string(f), measured.str());
      ASSERT_TRUE(out.GuardsIntact());
      ASSERT_TRUE(work.GuardsIntact());
      // A fresh copy at the same offset shows whether the out-of-place call left its input alone.
      // This has to come before the in-place call, which overwrites that input.
      SplitSignal source(n, offset);
      source.Set(x);
      EXPECT_TRUE(in.SameBits(source)) << "source changed";

      ASSERT_EQ(kForward[column](in.re.Floats(), in.im.Floats(), in.re.Floats(), in.im.Floats(),
                                 plan.get(), workBytes > 0 ? work.Bytes() : nullptr),
                StatusOk);
      // Equal bits carry the accuracy result of the first call over to this one, so the reference
      // is not consulted again.
      EXPECT_TRUE(in.SameBits(out)) << "in place differs, option " << options[o] << " offset " << offset;
      ASSERT_TRUE(in.GuardsIntact());
      ASSERT_TRUE(work.GuardsIntact());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, ForwardNumerics, testing::ValuesIn(ColumnOrders(22)),
                         ColumnOrderName);

// Column 3 runs column 2's code with its own tables: the same bits for the
// same plan order and data. Columns 0, 1 and 2 differ by rounding only: each
// pair within the reference bound of each other.
class ColumnAgreement : public testing::TestWithParam<int32_t> {};

TEST_P(ColumnAgreement, Column3IsColumn2BitForBitAndColumnsAgree) {
  const int32_t order = GetParam();
  // Asking for column 2 covers the whole loop: a processor with SSSE3 also has SSE3, which column
  // 1 needs.
  SKIP_UNLESS_COLUMN_RUNS(2);
  const int64_t n = int64_t{1} << order;
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order * 17 + 3));
  std::vector<SplitSignal> outs;
  outs.reserve(4);
  for (int32_t column = 0; column <= 3; ++column) {
    Plan plan(order, FftScaleForward, column);
    SplitSignal in(n, 4), out(n, 0);
    in.Set(x);
    std::vector<uint8_t> work(size_t(plan->workBytes) + 32);
    ASSERT_EQ(kForward[column](in.re.Floats(), in.im.Floats(), out.re.Floats(), out.im.Floats(),
                               plan.get(), work.data()),
              StatusOk);
    outs.push_back(std::move(out));
  }
  EXPECT_TRUE(outs[3].SameBits(outs[2]));
  const double bound = fft_reference::ErrorBound(order);
  // Compares the pairs 0-1, 0-2 and 1-2. Column 3 is left out because it was just compared with
  // column 2 bit for bit.
  for (int32_t a = 0; a < 3; ++a) {
    for (int32_t b = a + 1; b < 3; ++b) {
      EXPECT_LT(fft_reference::RelativeL2(outs[size_t(a)].Get(), outs[size_t(b)].Get()), bound)
          << "columns " << a << " and " << b;
    }
  }
}

// Range excludes its end, so the orders are 0 to 22.
INSTANTIATE_TEST_SUITE_P(Orders, ColumnAgreement, testing::Range(0, 23));

// Probes with known spectra that catch a single misplaced element at any
// size: an impulse at an odd position (a pure phase ramp), a tone at an
// integer bin (one peak of N), with one array in place and the other not.
class ForwardProbes : public testing::TestWithParam<ColumnOrder> {};

TEST_P(ForwardProbes, ImpulseAndToneLandInTheirBins) {
  const auto [column, order] = GetParam();
  SKIP_UNLESS_COLUMN_RUNS(column);
  const ForwardFn forward = kForward[column];
  const int64_t n = int64_t{1} << order;
  Plan plan(order, FftScaleNone, column);
  std::vector<uint8_t> work(size_t(plan->workBytes) + 32);
  // An odd position makes the phase pass through all n roots of unity, so no two bins hold the
  // same value and a swap is visible. For n = 8 it is 2 | 1 = 3; for n = 1 it is 1, which the
  // later % n brings back to 0.
  const int64_t position = (n / 3) | 1;
  std::vector<float> re(size_t(n), 0.0f), im(size_t(n), 0.0f), dim(static_cast<size_t>(n));
  re[size_t(position % n)] = 1.0f;
  ASSERT_EQ(forward(re.data(), im.data(), re.data(), dim.data(), plan.get(), work.data()), StatusOk);
  // Keeps the largest error of a single bin. In a relative norm over millions of bins, one wrong
  // element would be diluted.
  double worst = 0;
  for (int64_t k = 0; k < n; ++k) {
    // The product is reduced modulo n as an integer, which keeps the angle within one turn and its
    // cosine and sine accurate. For n = 8, position 3 and k = 5 it is 15 % 8 = 7. At order 23 the
    // product stays below 2^46.
    const double t = -2.0 * M_PI * double((position % n) * k % n) / double(n);
    worst = std::max(worst, std::abs(std::complex<double>(re[size_t(k)], dim[size_t(k)]) -
                                     std::polar(1.0, t)));
  }
  EXPECT_LT(worst, 1e-5) << "impulse at " << position;

  // For n = 8 this is bin 2. The modulo matters for n = 1, where it turns 1 into 0.
  const int64_t bin = (n / 5 + 1) % n;
  for (int64_t j = 0; j < n; ++j) {
    const double t = 2.0 * M_PI * double(bin * j % n) / double(n);
    // Both arrays are filled again, since re holds the impulse's result. The positive exponent
    // cancels the forward transform's negative one, so the peak is at bin and not at n - bin.
    re[size_t(j)] = float(std::cos(t)), im[size_t(j)] = float(std::sin(t));
  }
  std::vector<float> dre(static_cast<size_t>(n));
  // The roles are swapped against the first call: now the imaginary part is in place and the real
  // part goes to a separate array.
  ASSERT_EQ(forward(re.data(), im.data(), dre.data(), im.data(), plan.get(), work.data()), StatusOk);
  worst = 0;
  for (int64_t k = 0; k < n; ++k) {
    const std::complex<double> expect = k == bin ? double(n) : 0.0;
    worst = std::max(worst, std::abs(std::complex<double>(dre[size_t(k)], im[size_t(k)]) - expect));
  }
  // The peak is n, so the allowed error grows with n; the impulse's bins have magnitude 1 and use
  // the plain bound.
  EXPECT_LT(worst, 1e-5 * double(n)) << "tone at " << bin;
}

// Order 23 is the first with two four-step levels of column 0.
INSTANTIATE_TEST_SUITE_P(Orders, ForwardProbes, testing::ValuesIn(ColumnOrders(23)),
                         ColumnOrderName);

}  // namespace
