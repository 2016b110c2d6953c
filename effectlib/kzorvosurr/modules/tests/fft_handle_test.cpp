/*
 * Checks that a handle makes its own FFT cache, passes the transforms on to it and releases it
 * with all its plans. The cache is made in the constructor. If that fails, the handle stays empty
 * and its calls return an error value or 0 without touching the buffers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/modules/tests/fft_reference.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

TEST(FftHandle, HoldsTheCacheItMade) {
  FftHandle handle;
  ASSERT_NE(handle.Get(), nullptr);
  FftCache* cache = handle.Get();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->useCount, 1);
}

TEST(FftHandle, ForwardsTheTransforms) {
  FftHandle handle;
  // Watches the cache from outside while the calls go through the handle; it is valid only as long
  // as the handle lives.
  FftCache* cache = handle.Get();
  const SplitSignal x = RandomSignal(512, 5);
  std::vector<float> re(512), im(512);
  ASSERT_EQ(handle.Transform(x.re.data(), x.im.data(), re.data(), im.data(), 512), 512);
  EXPECT_EQ(cache->sizes[0], 512);
  SplitSignal y = x;
  ASSERT_EQ(handle.ProcessMono(y.re.data(), y.im.data(), 512), 512);
  EXPECT_EQ(y.re, re);
  EXPECT_EQ(y.im, im);
  // Agreement between the two forms would not show that either is right, so one bin is also
  // compared with the direct sum.
  const std::complex<double> bin3 = DftBin(x, 3);
  EXPECT_NEAR(re[3], bin3.real(), BinTolerance(x));
  EXPECT_NEAR(im[3], bin3.imag(), BinTolerance(x));

  // The arrays hold only 512 floats, so these larger sizes must not reach the data. Both sizes lie
  // beyond the first five places and move to the front in turn, which leaves 4096 ahead of 2048.
  EXPECT_EQ(handle.NullTransform(x.re.data(), x.im.data(), re.data(), im.data(), 2048), 0);
  EXPECT_EQ(handle.NullTransformInPlace(re.data(), im.data(), 4096), 0);
  EXPECT_EQ(cache->sizes[0], 4096);
  EXPECT_EQ(cache->sizes[1], 2048);
  EXPECT_EQ(y.re, re) << "null transforms touch no data";
  EXPECT_EQ(handle.ProcessMonoInPlace(re.data(), im.data(), 512), 0);
  EXPECT_EQ(handle.UpdateTree(), 0);
}

TEST(FftHandle, FailedCacheAllocationLeavesAnEmptyHandle) {
  std::vector<float> re(512, 1.0f), im(512, 2.0f);
  float* channels[1] = {re.data()};
  memory_probe::Scope probe;
  // Must come before the handle, whose constructor makes the cache. It stays in force to the end
  // of the test.
  allocation_seam::Scope failing(0);
  FftHandle handle;
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(handle.ProcessMono(re.data(), im.data(), 512), 0);
  EXPECT_EQ(handle.Transform(re.data(), im.data(), re.data(), im.data(), 512), 0);
  EXPECT_EQ(handle.NullTransform(re.data(), im.data(), re.data(), im.data(), 512), 0);
  EXPECT_EQ(handle.NullTransformInPlace(re.data(), im.data(), 512), 0);
  EXPECT_EQ(handle.Process(channels, channels, 512), 0);
  const WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  EXPECT_EQ(handle.SetFormat(&f), -1);
  EXPECT_EQ(handle.GetInputFormat(), nullptr);
  EXPECT_EQ(re, std::vector<float>(512, 1.0f));
  EXPECT_EQ(im, std::vector<float>(512, 2.0f));
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

TEST(FftHandle, DestructionReleasesCacheAndPlans) {
  memory_probe::Scope probe;
  {
    FftHandle handle;
    std::vector<float> re(1024, 1.0f), im(1024, 0.0f);
    // Two sizes give two plans, so the release has to reach more than the one at the front.
    ASSERT_EQ(handle.ProcessMono(re.data(), im.data(), 512), 512);
    ASSERT_EQ(handle.ProcessMono(re.data(), im.data(), 1024), 1024);
  }
  EXPECT_GT(memory_probe::Get().allocations, 0);
  EXPECT_EQ(memory_probe::Get().releases, memory_probe::Get().allocations);
}

}  // namespace
