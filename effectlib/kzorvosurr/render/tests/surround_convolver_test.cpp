// The convolver's formats, lifecycle, memory and failure handling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/float_bits.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using namespace convolver_harness;

constexpr int32_t kBlock = 512;

// One block of planar buffers for ProcessBlock, every sample random.
struct Block {
  Block(int32_t channels, uint32_t seed) : data(RandomStream(channels, kBlock, seed)) {
    for (auto& c : data) pointers.push_back(c.data());
  }
  ChannelArray Channels() { return pointers.data(); }
  Planar data;
  std::vector<float*> pointers;
};

bool TwiddlesMade(const SurroundConvolver& c) {
  return c.realSplit.Created() && c.realSplit.Size() == 512 && c.previousBlock[0] != nullptr;
}

bool StoresMade(const SurroundConvolver& c) {
  return c.headHistoryStore && c.tailHistoryStore && c.workStore && c.headFilterStore &&
         c.tailFilterStore;
}

TEST(SurroundConvolver, ConstructionAllocatesOnlyTheTransformCache) {
  std::unique_ptr<SurroundConvolver> made;
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { made.reset(new SurroundConvolver); }), 2)
      << "the module and its transform cache";
  const SurroundConvolver& c = *made;
  EXPECT_EQ(c.blockSize, 512);
  EXPECT_EQ(c.requestedBlockSize, 512);
  EXPECT_EQ(c.queueBlockSize, 512);
  EXPECT_EQ(c.fftSize, 512);
  EXPECT_EQ(c.binCount, 513);
  EXPECT_EQ(c.headPartitionCount, 0);
  EXPECT_EQ(c.tailPartitionCount, 0);
  EXPECT_EQ(c.status, -1);
  EXPECT_FALSE(TwiddlesMade(c));
  EXPECT_EQ(c.workStore, nullptr);
}

// Split tables at the first SetFormat, stores at the first load; later calls
// keep what exists, and a reload allocates nothing.
TEST(SurroundConvolver, MakesTablesAtFormatAndStoresAtFirstLoad) {
  const FilterSet filters = RandomFilters(1);
  SurroundConvolver c;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(c.SetFormat(&f), 0);
  EXPECT_TRUE(TwiddlesMade(c));
  EXPECT_FALSE(StoresMade(c));
  const float* w1 = c.realSplit.TwiddleW1().re;
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { ASSERT_EQ(c.SetFormat(&f), 0); }), 0);
  EXPECT_EQ(c.realSplit.TwiddleW1().re, w1);

  c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
  ASSERT_TRUE(StoresMade(c));
  EXPECT_EQ(c.headPartitionCount, 2);
  EXPECT_EQ(c.tailPartitionCount, 6);
  EXPECT_EQ(c.headHistoryStore->n, 5 * 1 * 513);
  EXPECT_EQ(c.tailHistoryStore->n, 6 * 513);
  EXPECT_EQ(c.headFilterStore->n, 5 * 2 * 513);
  EXPECT_EQ(c.tailFilterStore->n, 2 * 6 * 513);
  EXPECT_EQ(c.workStore->n, 4 * 513);
  EXPECT_EQ(c.Update(), 1) << "a load sets the bit of value 1";
  EXPECT_EQ(c.Update(), 0);

  const SplitComplexBuffer* store = c.headFilterStore.get();
  EXPECT_EQ(allocation_seam::AllocationsDuring(
                [&] { c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072); }),
            0)
      << "a reload allocates nothing";
  EXPECT_EQ(c.headFilterStore.get(), store);
}

// Rings restart at 0; the tail ring counts down one slot a block, the head
// ring (one slot) stays.
TEST(SurroundConvolver, RingsCountDownFromZeroAfterEachLoad) {
  const FilterSet filters = RandomFilters(2);
  SurroundConvolver c;
  Prepare(c, 2, filters);
  const int32_t expect[] = {5, 4, 3, 2, 1, 0, 5, 4};
  for (int32_t e : expect) {
    Block b(2, 3);
    ASSERT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 512);
    EXPECT_EQ(c.tailRingIndex, e);
    EXPECT_EQ(c.headRingIndex, 0);
  }
  c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
  EXPECT_EQ(c.tailRingIndex, 0);
  EXPECT_EQ(c.headRingIndex, 0);
}

// The fold is written over the input channels: stereo sum and difference,
// and for 7.1 the front, centre and surround signals with the rear mix,
// leaving the low-frequency and side channels as they were.
TEST(SurroundConvolver, FoldOverwritesTheInputChannels) {
  const FilterSet filters = RandomFilters(4);
  for (int32_t channels : {2, 6, 8}) {
    SurroundConvolver c;
    Prepare(c, channels, filters);
    Block b(channels, 5);
    const Planar x = b.data;
    Planar out = Silence(2, kBlock);
    float* outPtr[2] = {out[0].data(), out[1].data()};
    ASSERT_EQ(c.ProcessBlock(b.Channels(), outPtr), 512);
    for (size_t t = 0; t < size_t(kBlock); ++t) {
      auto in = [&](size_t ch) { return double(x[ch][t]); };
      std::vector<double> expect;
      if (channels == 2) {
        expect = {2.2 * (in(0) + in(1)), 2.2 * (in(0) - in(1))};
      } else {
        const double g = 1.5554;
        double ls = in(4), rs = in(5);
        if (channels == 8) {
          ls = in(6) + 0.92 * in(4) + 0.49 * in(5);
          rs = in(7) + 0.392 * in(4) + 0.871 * in(5);
        }
        expect = {g * (in(0) + in(1) + in(3)), g * (in(0) - in(1)), g * in(2), in(3),
                  g * (ls + rs), g * (ls - rs)};
        if (channels == 8) expect.insert(expect.end(), {in(6), in(7)});
      }
      for (size_t ch = 0; ch < size_t(channels); ++ch) {
        ASSERT_NEAR(b.data[ch][t], expect[ch], 1e-5) << channels << " channels, channel " << ch;
      }
      if (channels >= 6) {
        ASSERT_EQ(b.data[3][t], x[3][t]);
      }
      if (channels == 8) {
        ASSERT_EQ(b.data[6][t], x[6][t]);
        ASSERT_EQ(b.data[7][t], x[7][t]);
      }
    }
    EXPECT_NE(out, Silence(2, kBlock)) << "the output goes to the output channels";
  }
}

// Bit for bit, the fold is the single-precision formula of one frame, the
// same in every frame, also for infinities and subnormals (whose NaNs all
// carry the same default payload, so no operand order can change them).
TEST(SurroundConvolver, FoldGivesTheBitsOfTheOneFrameFormula) {
  const FilterSet filters = RandomFilters(4);
  std::mt19937 generator(9);
  for (int32_t channels : {2, 6, 8}) {
    SurroundConvolver c;
    Prepare(c, channels, filters);
    Block b(channels, 6);
    for (auto& ch : b.data) {
      for (float& v : ch) {
        const uint32_t kind = generator() % 16;
        if (kind == 0) v = INFINITY;
        if (kind == 1) v = -INFINITY;
        if (kind == 2) v *= 1e-39f;
      }
    }
    const Planar x = b.data;
    Planar out = Silence(2, kBlock);
    float* outPtr[2] = {out[0].data(), out[1].data()};
    ASSERT_EQ(c.ProcessBlock(b.Channels(), outPtr), 512);
    for (size_t t = 0; t < size_t(kBlock); ++t) {
      auto in = [&](size_t ch) { return x[ch][t]; };
      std::vector<float> expect;
      if (channels == 2) {
        expect = {(in(0) + in(1)) * 2.2f, (in(0) - in(1)) * 2.2f};
      } else {
        const float g = 1.5554f;
        float ls = in(4), rs = in(5);
        if (channels == 8) {
          ls = in(6) + 0.92f * in(4) + 0.49f * in(5);
          rs = in(7) + 0.392f * in(4) + 0.871f * in(5);
        }
        expect = {(in(0) + in(1)) * g + in(3) * g, (in(0) - in(1)) * g, in(2) * g, in(3), (ls + rs) * g,
                  (ls - rs) * g};
      }
      for (size_t ch = 0; ch < expect.size(); ++ch) {
        ASSERT_EQ(float_bits::Bits(b.data[ch][t]), float_bits::Bits(expect[ch]))
            << channels << " channels, channel " << ch << ", frame " << t;
      }
    }
  }
}

TEST(SurroundConvolver, AcceptsTwoSixOrEightChannels) {
  const FilterSet filters = RandomFilters(6);
  SurroundConvolver c;
  Prepare(c, 2, filters);
  for (uint16_t refused : {0, 1, 3, 4, 5, 7, 9}) {
    const WAVEFORMATEXTENSIBLE f = FloatFormat(refused);
    EXPECT_EQ(c.SetFormat(&f), -1) << refused;
    EXPECT_EQ(c.status, -1);
    Block b(2, 7);
    const Planar before = b.data;
    EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 0);
    EXPECT_EQ(b.data, before) << "a refused module touches nothing";
  }

  WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  f.Samples.wValidBitsPerSample = 24;
  f.dwChannelMask = 0x3F;
  c.queuesActive = 1;
  ASSERT_EQ(c.SetFormat(&f), 0);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.queuesActive, 0) << "a new format restarts the re-blocking";
  EXPECT_EQ(std::memcmp(c.GetInputFormat(), &f, sizeof f), 0);
  WAVEFORMATEXTENSIBLE expect = f;
  expect.Format.nChannels = 2;
  expect.Format.nBlockAlign = 8;
  expect.Format.nAvgBytesPerSec = 384000;
  EXPECT_EQ(std::memcmp(c.GetOutputFormat(), &expect, sizeof expect), 0);
  for (uint16_t accepted : {2, 8}) {
    const WAVEFORMATEXTENSIBLE g = FloatFormat(accepted);
    EXPECT_EQ(c.SetFormat(&g), 0) << accepted;
    Block b(accepted, 8);
    EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 512);
  }
}

// After a refused format the re-blocking call returns 0 and writes nothing,
// on the direct path and on the queues; an accepted format brings it back.
TEST(SurroundConvolver, RefusedFormatProcessesNothing) {
  const FilterSet filters = RandomFilters(22);
  for (int32_t chunk : {512, 480}) {
    SurroundConvolver c;
    Prepare(c, 2, filters);
    Planar warm = RandomStream(2, 2 * kBlock, 23), warmOut = Silence(2, 2 * kBlock);
    RenderInPlace(c, warm, warmOut, chunk);
    for (uint16_t refused : {4, 5}) {
      const WAVEFORMATEXTENSIBLE f = FloatFormat(refused);
      ASSERT_EQ(c.SetFormat(&f), -1);
      Block b(refused, 24);
      const Planar before = b.data;
      Planar out(2, std::vector<float>(kBlock, 9.0f));
      float* outPtr[2] = {out[0].data(), out[1].data()};
      EXPECT_EQ(c.Process(b.Channels(), outPtr, chunk), 0) << refused << " channels, " << chunk;
      EXPECT_EQ(c.ProcessInPlace(b.Channels(), chunk), 0) << refused << " channels, " << chunk;
      EXPECT_EQ(b.data, before) << refused << " channels, " << chunk;
      EXPECT_EQ(out, Planar(2, std::vector<float>(kBlock, 9.0f))) << refused << " channels, " << chunk;
    }
    const WAVEFORMATEXTENSIBLE g = FloatFormat(2);
    ASSERT_EQ(c.SetFormat(&g), 0);
    Block b(2, 25);
    EXPECT_EQ(c.ProcessInPlace(b.Channels(), chunk), chunk);
  }
}

TEST(SurroundConvolver, ProcessesNothingBeforeTheFirstLoad) {
  SurroundConvolver c;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(c.SetFormat(&f), 0);
  Block b(2, 9);
  const Planar before = b.data;
  EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 0);
  EXPECT_EQ(b.data, before);
  EXPECT_EQ(c.constructionError, 0);
}

// After a loud signal, silence brings both outputs to exact zero once the
// 4096-tap response has passed, and nothing in the delay lines is left
// subnormal.
TEST(SurroundConvolver, SilenceAfterASignalSettlesToZero) {
  const FilterSet filters = RandomFilters(26);
  for (int32_t channels : {2, 6, 8}) {
    SurroundConvolver c;
    Prepare(c, channels, filters);
    const int32_t loud = 8 * kBlock, total = loud + 200 * kBlock;
    Planar input = RandomStream(channels, loud, 27);
    for (auto& ch : input) ch.resize(size_t(total), 0.0f);
    const Planar got = Render(c, input, kBlock);
    ASSERT_EQ(got.size(), 2u);
    for (const auto& out : got) {
      EXPECT_LE(module_test::FramesUntilSilent(out, loud), 4096) << channels << " channels";
    }
    EXPECT_EQ(module_test::SubnormalCount(c.previousBlock[0], 5 * kBlock), 0);
    for (const SplitComplexBuffer* store : {c.tailHistoryStore.get(), c.headHistoryStore.get()}) {
      EXPECT_EQ(module_test::SubnormalCount(store->re, store->n) + module_test::SubnormalCount(store->im, store->n), 0);
    }
  }
}

// After the first load a block allocates nothing, on the direct path and,
// once its queues exist, on the queue path.
TEST(SurroundConvolver, ProcessingAllocatesNothing) {
  const FilterSet filters = RandomFilters(10);
  for (int32_t chunk : {512, 480}) {
    SurroundConvolver c;
    Prepare(c, 8, filters);
    const Planar input = RandomStream(8, 8 * kBlock, 11);
    Render(c, input, chunk);  // makes the queues for 480
    Planar in = input, out = Silence(2, 8 * kBlock);
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] { RenderInPlace(c, in, out, chunk); }), 0)
        << chunk;
    EXPECT_NE(out, Silence(2, 8 * kBlock));
  }
}

// Every way CreateTwiddles can fail leaves nothing half made: SetFormat
// refuses, and a later call makes all three tables.
TEST(SurroundConvolver, TwiddleFailureAtFormatIsRetriedWhole) {
  const FilterSet filters = RandomFilters(12);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  SurroundConvolver healthy;
  Prepare(healthy, 2, filters);
  Block expect(2, 13);
  healthy.ProcessBlock(expect.Channels(), expect.Channels());

  int64_t made = 0;
  {
    SurroundConvolver probe;
    const int64_t before = allocation_seam::Count();
    probe.SetFormat(&f);
    made = allocation_seam::Count() - before;
  }
  ASSERT_EQ(made, 7) << "two arrays each of two tables and the packed buffer, one array";
  for (int64_t k = 0; k < made; ++k) {
    SCOPED_TRACE(testing::Message() << "failing after " << k << " allocations");
    SurroundConvolver c;
    {
      allocation_seam::Scope failing(k);
      EXPECT_EQ(c.SetFormat(&f), -1);
    }
    EXPECT_EQ(c.status, -1);
    EXPECT_FALSE(c.realSplit.Created());
    EXPECT_EQ(c.previousBlock[0], nullptr);
    ASSERT_EQ(c.SetFormat(&f), 0);
    ASSERT_TRUE(TwiddlesMade(c));
    c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
    Block b(2, 13);
    ASSERT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 512);
    EXPECT_EQ(b.data[0], expect.data[0]);
    EXPECT_EQ(b.data[1], expect.data[1]);
  }
}

// Prepare makes the stores, the transform plan and the queues after the
// format, so that the first load and blocks on the queue path allocate
// nothing; it renders what an unprepared module renders. Each of its
// allocations refused in turn fails it without harm: the next Prepare
// finishes the work.
TEST(SurroundConvolver, PrepareMakesAllALoadAndTheQueuesNeed) {
  const FilterSet filters = RandomFilters(17);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  const Planar input = RandomStream(6, 3 * 480, 18);
  SurroundConvolver plain;
  ASSERT_EQ(plain.SetFormat(&f), 0);
  plain.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
  const Planar expect = Render(plain, input, 480);

  auto prepared = [&](SurroundConvolver& c) {
    ASSERT_EQ(c.Prepare(), 0);
    ASSERT_TRUE(StoresMade(c));
    Planar got;
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
                c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
              }),
              0);
    Planar in = input, out = Silence(2, 3 * 480);
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] { RenderInPlace(c, in, out, 480); }), 0);
    EXPECT_EQ(out, expect);
  };
  int64_t made = 0;
  {
    SurroundConvolver probe;
    ASSERT_EQ(probe.SetFormat(&f), 0);
    made = allocation_seam::AllocationsDuring([&] { EXPECT_EQ(probe.Prepare(), 0); });
    prepared(probe);
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] { EXPECT_EQ(probe.Prepare(), 0); }), 0) << "made once";
  }
  ASSERT_GT(made, 0);
  for (int64_t k = 0; k < made; ++k) {
    SCOPED_TRACE(testing::Message() << "failing after " << k << " allocations");
    SurroundConvolver c;
    ASSERT_EQ(c.SetFormat(&f), 0);
    // The library's plan memory comes from the C allocator, which the seam
    // counts but does not refuse (the library's table does, below).
    const int64_t refusedBefore = allocation_seam::Refusals();
    int32_t result;
    {
      allocation_seam::Scope failing(k, INT64_MAX, 1);
      result = c.Prepare();
    }
    EXPECT_EQ(result, allocation_seam::Refusals() > refusedBefore ? -1 : 0);
    EXPECT_EQ(c.constructionError, 0);
    prepared(c);
  }
  // The library's plan record and work block, refused in turn.
  for (int64_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(testing::Message() << "the library failing after " << k << " allocations");
    SurroundConvolver c;
    ASSERT_EQ(c.SetFormat(&f), 0);
    {
      memory_probe::Scope probe;
      memory_probe::FailAfter(k);
      EXPECT_EQ(c.Prepare(), -1);
    }
    prepared(c);
  }

  SurroundConvolver unformatted;
  EXPECT_EQ(unformatted.Prepare(), -1);
}

// A load before any format makes the twiddles itself; when they cannot be
// made the load stops before making or writing any store, and a later
// format and load recover.
TEST(SurroundConvolver, LoadStopsWhenTheTwiddlesAreMissing) {
  const FilterSet filters = RandomFilters(14);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  for (int64_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(testing::Message() << "failing after " << k << " allocations");
    SurroundConvolver c;
    {
      allocation_seam::Scope failing(k);
      EXPECT_EQ(c.AllocatePartitions(1024, 3072), -1);
      EXPECT_FALSE(StoresMade(c));
      c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
    }
    EXPECT_FALSE(StoresMade(c));
    EXPECT_FALSE(TwiddlesMade(c));
    EXPECT_EQ(c.loadedHeadLength, 0);
    EXPECT_EQ(c.constructionError, 0);
    EXPECT_EQ(c.Update(), 0) << "an unfinished load reports nothing";
    ASSERT_EQ(c.SetFormat(&f), 0);
    Block b(2, 15);
    EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 0) << "nothing loaded yet";
    c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
    EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 512);
  }
}

// A module whose allocation failed: it renders nothing and touches no buffer,
// refuses every format, and a later load changes nothing.
void ExpectDisabled(SurroundConvolver& c, const FilterSet& filters) {
  EXPECT_EQ(c.constructionError, -1);
  Block b(2, 17);
  const Planar before = b.data;
  EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 0);
  EXPECT_EQ(b.data, before);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  EXPECT_EQ(c.SetFormat(&f), -1);
  c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
  EXPECT_EQ(c.ProcessBlock(b.Channels(), b.Channels()), 0);
  EXPECT_EQ(b.data, before);
}

// A store allocation that fails at the first load leaves the module unusable
// for life; later loads allocate nothing.
TEST(SurroundConvolver, StoreFailuresDisableTheModule) {
  const FilterSet filters = RandomFilters(16);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  auto formatted = [&](SurroundConvolver& c) {
    ASSERT_EQ(c.SetFormat(&f), 0);
    // The transform plan exists before the load, so the load's allocations
    // are the module's own.
    std::vector<float> re(512), im(512);
    ASSERT_EQ(c.fftHandle.ProcessMono(re.data(), im.data(), 512), 512);
  };
  int64_t made = 0;
  {
    SurroundConvolver probe;
    formatted(probe);
    const int64_t before = allocation_seam::Count();
    probe.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
    made = allocation_seam::Count() - before;
  }
  ASSERT_EQ(made, 5 * 3) << "five stores";
  for (int64_t k = 0; k < made; ++k) {
    SCOPED_TRACE(testing::Message() << "failing after " << k << " allocations");
    SurroundConvolver c;
    formatted(c);
    {
      allocation_seam::Scope failing(k);
      c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
    }
    ExpectDisabled(c, filters);
  }
}

// A transform plan the library cannot make is a failed allocation too: the
// load does not go on with untransformed filters, and nothing is rendered.
TEST(SurroundConvolver, TransformThatCannotBeMadeDisablesTheModule) {
  const FilterSet filters = RandomFilters(20);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  SurroundConvolver c;
  ASSERT_EQ(c.SetFormat(&f), 0);
  {
    memory_probe::Scope probe;
    memory_probe::FailAfter(0);
    c.LoadFilters(filters.Heads(), 1024, filters.Tails(), 3072);
  }
  ExpectDisabled(c, filters);
}

}  // namespace
