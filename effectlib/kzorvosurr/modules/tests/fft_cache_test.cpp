/*
 * Exercises FftCache as a forward complex FFT over split real and imaginary arrays, and as a list
 * of sizes whose order and plans change with use. Spectra are checked against a directly summed
 * DFT, against an earlier transform of the same data, or by transforming back. Each test builds
 * its own cache, because every successful call can create a plan and reorder the sizes, so the
 * expected orders hold only for the exact sequence of calls before them. Other tests count
 * allocations and releases, or make an allocation fail, to pin down when plans are made, reused
 * and freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"
#include "effectlib/kzorvosurr/modules/fft_cache.h"
#include "effectlib/kzorvosurr/modules/tests/fft_reference.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

// The powers of two from 2^3 to 2^15, in the order a new cache lists them. In that initial order
// the index is the plan's order minus 3, so 128 = 2^7 stands at index 4.
const std::vector<int32_t> kAllSizes = {8,    16,   32,   64,    128,   256,  512,
                                        1024, 2048, 4096, 8192, 16384, 32768};

std::vector<int32_t> SizesOf(const FftCache& cache) {
  return std::vector<int32_t>(cache.sizes, cache.sizes + FftCacheSizes);
}

// sizes and plans are parallel arrays: a plan must move together with its size, or a lookup by
// size would run a transform of another length. A null slot is a size not yet used.
void ExpectPlansMatchSizes(const FftCache& cache) {
  for (int32_t i = 0; i < FftCacheSizes; ++i) {
    if (cache.plans[i] != nullptr) {
      EXPECT_EQ(cache.plans[i]->size, cache.sizes[i]) << i;
    }
  }
}

int32_t PlansMade(const FftCache& cache) {
  return static_cast<int32_t>(std::count_if(cache.plans, cache.plans + FftCacheSizes,
                                            [](const std::unique_ptr<FftPlan>& p) { return p != nullptr; }));
}

// Every bin for small sizes; for large ones a spread of bins, each still
// summed over all N inputs.
void ExpectForwardDft(const SplitSignal& x, const std::vector<float>& re,
                      const std::vector<float>& im) {
  const int32_t n = x.Size();
  const double tolerance = BinTolerance(x);
  // N 2048 gives step 32, hence 64 bins; every size above 1024 likewise gets 64.
  const int32_t step = n <= 1024 ? 1 : n / 64;
  for (int32_t k = 0; k < n; k += step) {
    // For N 2048, k 32 gives 32 + 1 % 32 = bin 33, and k 2016 gives 2016 + 63 % 32 = bin 2047.
    // With step 1 the added term is 0 and every bin is checked.
    const int32_t bin = std::min(n - 1, k + (k / step) % step);  // not only multiples of step
    const std::complex<double> expected = DftBin(x, bin);
    ASSERT_NEAR(re[bin], expected.real(), tolerance) << "N " << n << ", bin " << bin;
    ASSERT_NEAR(im[bin], expected.imag(), tolerance) << "N " << n << ", bin " << bin;
  }
}

TEST(FftCache, StartsWithAllSizesAscendingAndNoPlans) {
  FftCache cache;
  EXPECT_EQ(SizesOf(cache), kAllSizes);
  EXPECT_EQ(PlansMade(cache), 0);
  EXPECT_EQ(cache.useCount, 1);
  EXPECT_EQ(cache.constructionError, 0);
}

TEST(FftCache, FirstUseOf512MovesItToTheFront) {
  FftCache cache;
  const SplitSignal x = RandomSignal(512, 1);
  std::vector<float> re(512), im(512);
  EXPECT_EQ(cache.Transform(x.re.data(), x.im.data(), re.data(), im.data(), 512), 512);
  // 512 starts at index 6. The six smaller sizes each move back one place and keep their order,
  // while the sizes after 512 stay put; a swap with the front would have left 8 at index 6.
  const std::vector<int32_t> expected = {512,  8,    16,   32,    64,    128,  256,
                                         1024, 2048, 4096, 8192, 16384, 32768};
  EXPECT_EQ(SizesOf(cache), expected);
  ASSERT_NE(cache.plans[0], nullptr);
  EXPECT_EQ(cache.plans[0]->order, 9);
  EXPECT_EQ(cache.plans[0]->size, 512);
  EXPECT_EQ(PlansMade(cache), 1);
  ExpectForwardDft(x, re, im);

  // Now at the front, it stays there.
  EXPECT_EQ(cache.Transform(x.re.data(), x.im.data(), re.data(), im.data(), 512), 512);
  EXPECT_EQ(SizesOf(cache), expected);
}

// 128 is at index 4, the last place from which a hit causes no reordering; its plan is therefore
// made in that slot and not at the front.
TEST(FftCache, HitsAtTheFirstFivePlacesKeepTheOrder) {
  FftCache cache;
  std::vector<float> re(128, 1.0f), im(128, 0.0f);
  EXPECT_EQ(cache.ProcessMono(re.data(), im.data(), 128), 128);
  EXPECT_EQ(SizesOf(cache), kAllSizes);
  ASSERT_NE(cache.plans[4], nullptr);
  EXPECT_EQ(cache.plans[4]->order, 7);
}

TEST(FftCache, PlansTravelWithTheirSizes) {
  FftCache cache;
  std::vector<float> re(32768), im(32768);
  // The order of these sizes matters: each one's place depends on the moves before it, which mixes
  // hits that reorder the list with hits that leave it alone.
  for (int32_t n : {1024, 64, 32768, 8, 2048}) {
    std::fill(re.begin(), re.end(), 0.0f);
    EXPECT_EQ(cache.ProcessMono(re.data(), im.data(), n), n);
    ExpectPlansMatchSizes(cache);
  }
  // 1024 to the front; 64, now fifth, stays; 32768 to the front; 8, now
  // third, stays; 2048 to the front.
  const std::vector<int32_t> expected = {2048, 32768, 1024, 8,    16,    32,   64,
                                         128,  256,   512,  4096, 8192, 16384};
  EXPECT_EQ(SizesOf(cache), expected);
  EXPECT_EQ(PlansMade(cache), 5);
}

TEST(FftCache, OtherSizesAreRefusedAndTouchNothing) {
  FftCache cache;
  std::vector<float> re(1024, 3.0f), im(1024, -2.0f);
  const std::vector<float> re0 = re, im0 = im;
  const int64_t allocations = allocation_seam::AllocationsDuring([&] {
    // Covers lengths that are not powers of two, the neighbours of 512, powers of two just outside
    // the range at both ends, zero and a negative. The arrays hold 1024 values, so 65536 has to be
    // refused before any data is read.
    for (int32_t n : {500, 4, 2, 1, 0, -8, 511, 513, 65536}) {
      EXPECT_EQ(cache.Transform(re.data(), im.data(), re.data(), im.data(), n), 0) << n;
      EXPECT_EQ(cache.ProcessMono(re.data(), im.data(), n), 0) << n;
      EXPECT_EQ(cache.NullTransformInPlace(re.data(), im.data(), n), 0) << n;
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(re, re0);
  EXPECT_EQ(im, im0);
  EXPECT_EQ(PlansMade(cache), 0);
  EXPECT_EQ(SizesOf(cache), kAllSizes);
}

TEST(FftCache, EverySizeMatchesTheDirectDft) {
  FftCache cache;
  for (int32_t n : kAllSizes) {
    const SplitSignal x = RandomSignal(n, 100 + n);
    std::vector<float> re(n), im(n);
    ASSERT_EQ(cache.Transform(x.re.data(), x.im.data(), re.data(), im.data(), n), n);
    ExpectForwardDft(x, re, im);
  }
}

TEST(FftCache, InPlaceEqualsOutOfPlaceAndKeepsTheSource) {
  FftCache cache;
  for (int32_t n : {8, 512, 8192}) {
    const SplitSignal x = RandomSignal(n, 7);
    SplitSignal source = x;
    std::vector<float> re(n), im(n);
    ASSERT_EQ(cache.Transform(source.re.data(), source.im.data(), re.data(), im.data(), n), n);
    EXPECT_EQ(source.re, x.re);
    EXPECT_EQ(source.im, x.im);
    // This call overwrites source, so the check that the out-of-place call preserved it has to
    // come first. The results are compared exactly, without a tolerance.
    ASSERT_EQ(cache.ProcessMono(source.re.data(), source.im.data(), n), n);
    EXPECT_EQ(source.re, re) << n;
    EXPECT_EQ(source.im, im) << n;
  }
}

// Destinations that overlap the source other than in place, crossed or
// shifted by a few values, get the out-of-place result.
TEST(FftCache, OverlappingDestinationsGetTheOutOfPlaceResult) {
  FftCache cache;
  constexpr int32_t n = 512;
  const SplitSignal x = RandomSignal(n, 13);
  std::vector<float> re(n), im(n);
  ASSERT_EQ(cache.Transform(x.re.data(), x.im.data(), re.data(), im.data(), n), n);
  struct Case {
    const char* name;
    int32_t srcRe, srcIm, dstRe, dstIm;  // offsets into one store
  };
  // The two destination ranges of a case never overlap each other, only the sources. In the last
  // case the real output covers 516 to 1027 and meets the first four imaginary inputs at 1024,
  // while the imaginary output at 2 to 513 lies over the real inputs.
  const Case cases[] = {
      {"crossed", 0, n, n, 0},
      {"shifted by 3", 0, n + 8, 3, n + 11},
      {"real part in place, imaginary part shifted", 0, n + 8, 0, n + 12},
      {"imaginary part into the real source", 0, 2 * n, n + 4, 2},
  };
  for (const Case& c : cases) {
    // Filled afresh for each case, since the transform overwrites part of its own input here.
    std::vector<float> store(4 * n, 0.0f);
    std::copy(x.re.begin(), x.re.end(), store.begin() + c.srcRe);
    std::copy(x.im.begin(), x.im.end(), store.begin() + c.srcIm);
    float* const s = store.data();
    ASSERT_EQ(cache.Transform(s + c.srcRe, s + c.srcIm, s + c.dstRe, s + c.dstIm, n), n) << c.name;
    EXPECT_EQ(std::vector<float>(s + c.dstRe, s + c.dstRe + n), re) << c.name;
    EXPECT_EQ(std::vector<float>(s + c.dstIm, s + c.dstIm + n), im) << c.name;
  }
}

// The inverse as the convolvers obtain it: exchange the arrays, transform,
// divide by N.
TEST(FftCache, SwappedTransformDividedBySizeInverts) {
  FftCache cache;
  for (int32_t n : kAllSizes) {
    const SplitSignal x = RandomSignal(n, 11 + n);
    SplitSignal y = x;
    ASSERT_EQ(cache.ProcessMono(y.re.data(), y.im.data(), n), n);
    // Exchanging the parts turns z into i * conj(z), so a forward transform of the exchanged
    // spectrum yields N times the signal, again exchanged. As the arrays are passed in swapped
    // roles, y.re ends up with the real part and y.im with the imaginary part.
    ASSERT_EQ(cache.ProcessMono(y.im.data(), y.re.data(), n), n);
    const double tolerance = 5e-7 * std::log2(double(n));
    for (int32_t j = 0; j < n; ++j) {
      ASSERT_NEAR(y.re[j] / float(n), x.re[j], tolerance) << "N " << n << ", sample " << j;
      ASSERT_NEAR(y.im[j] / float(n), x.im[j], tolerance) << "N " << n << ", sample " << j;
    }
  }
}

TEST(FftCache, LaterTransformsAllocateNothing) {
  FftCache cache;
  for (int32_t n : {512, 4096}) {
    SplitSignal x = RandomSignal(n, 3);
    // This first call makes the plan and its record before counting starts. Both 512 and 4096 lie
    // beyond the fifth place when used, so the plan is then found at index 0.
    ASSERT_EQ(cache.ProcessMono(x.re.data(), x.im.data(), n), n);
    FftPlan* const plan = cache.plans[0].get();
    const FftPlanRecord* const record = plan->record.get();
    memory_probe::Scope probe;
    int32_t transformed = 0;
    EXPECT_EQ(allocation_seam::AllocationsDuring(
                  [&] { transformed = cache.ProcessMono(x.re.data(), x.im.data(), n); }),
              0)
        << n;
    ASSERT_EQ(transformed, n);
    EXPECT_EQ(memory_probe::Get().releases, 0) << n;
    EXPECT_EQ(cache.plans[0].get(), plan);
    EXPECT_EQ(plan->record.get(), record) << "no new library plan";
  }
}

TEST(FftCache, DestructionReleasesEveryPlan) {
  memory_probe::Scope probe;
  {
    FftCache cache;
    std::vector<float> re(16384, 0.5f), im(16384, 0.25f);
    for (int32_t n : {512, 8, 16384}) ASSERT_EQ(cache.ProcessMono(re.data(), im.data(), n), n);
    // Without this check the final comparison would also hold if the probe had counted nothing.
    EXPECT_GT(memory_probe::Get().allocations, 0);
  }
  // Compared after the inner block, when the cache has been destroyed but the probe is still
  // active.
  EXPECT_EQ(memory_probe::Get().releases, memory_probe::Get().allocations);
}

TEST(FftCache, FailedPlanAllocationIsRecordedAndRetried) {
  FftCache cache;
  std::vector<float> re(512, 2.0f), im(512, 1.0f);
  {
    // Limited to this block, so that the second attempt below can allocate and succeed on the same
    // cache.
    allocation_seam::Scope failing(0);
    EXPECT_EQ(cache.ProcessMono(re.data(), im.data(), 512), 0);
  }
  EXPECT_EQ(cache.constructionError, -1);
  EXPECT_EQ(PlansMade(cache), 0);
  EXPECT_EQ(SizesOf(cache), kAllSizes) << "nothing reordered";
  EXPECT_EQ(re, std::vector<float>(512, 2.0f));
  EXPECT_EQ(cache.ProcessMono(re.data(), im.data(), 512), 512);
  // Bin 0 is the plain sum of the inputs: 512 * 2 = 1024 for the real part and 512 * 1 = 512 for
  // the imaginary part. Both are exact in float, and they also show that the failed call left the
  // input intact.
  EXPECT_EQ(re[0], 1024.0f);
  EXPECT_EQ(im[0], 512.0f);
  EXPECT_EQ(cache.sizes[0], 512);
}

TEST(FftCache, NullTransformMakesThePlanAndTouchesNoData) {
  FftCache cache;
  std::vector<float> re(1024, 2.0f), im(1024, 1.0f), out(1024, 9.0f);
  // A null transform returns 0 even though it succeeds in making the plan and moving 1024 to the
  // front, so its result cannot be told from that of a refused size.
  EXPECT_EQ(cache.NullTransform(re.data(), im.data(), out.data(), out.data(), 1024), 0);
  EXPECT_EQ(cache.sizes[0], 1024);
  ASSERT_NE(cache.plans[0], nullptr);
  EXPECT_EQ(cache.plans[0]->record, nullptr) << "made at the first real transform";
  EXPECT_EQ(cache.plans[0]->dirtyFlags & 1, 1);
  EXPECT_EQ(cache.NullTransformInPlace(re.data(), im.data(), 64), 0);
  EXPECT_EQ(PlansMade(cache), 2);
  EXPECT_EQ(re, std::vector<float>(1024, 2.0f));
  EXPECT_EQ(im, std::vector<float>(1024, 1.0f));
  EXPECT_EQ(out, std::vector<float>(1024, 9.0f));
}

TEST(FftCache, OffersOnlyTheTransforms) {
  FftCache cache;
  std::vector<float> a(512, 1.0f);
  float* channels[2] = {a.data(), a.data()};
  // Sets two flag bits so that the check after Update can show they are left as they were, not
  // cleared.
  cache.dirtyFlags = 6;
  EXPECT_EQ(cache.Update(), 0);
  EXPECT_EQ(cache.dirtyFlags, 6);
  EXPECT_EQ(cache.UpdateTree(), 0);
  EXPECT_EQ(cache.Process(channels, channels, 512), 0);
  EXPECT_EQ(cache.ProcessInPlace(channels, 512), 0);
  EXPECT_EQ(cache.ProcessMonoInPlace(a.data(), a.data(), 512), 0);
  EXPECT_EQ(cache.ProcessBlock(channels, channels), 0);
  EXPECT_EQ(a, std::vector<float>(512, 1.0f));
  EXPECT_EQ(PlansMade(cache), 0);
}

}  // namespace
