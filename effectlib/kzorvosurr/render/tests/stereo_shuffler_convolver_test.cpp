// The stereo shuffler convolver in both configurations: what it renders
// against a direct convolution, its fold of 5.1 and 7.1 input, its formats
// and histories, its filter loads and their limits, and its memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "effectlib/kzorvosurr/render/stereo_shuffler_convolver.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using namespace convolver_harness;
using Configuration = StereoShufflerConvolver::Configuration;

// Calibrated: over the cases below the worst sample lands at 0.9e-6 to 1.2e-6 of
// the RMS (float spectra, 512-point transforms); a shift by one frame, a lost
// tap or a history off by a block lands far above 1e-2.
constexpr double kRelativeBound = 3e-6;

struct Config {
  Configuration configuration;
  int32_t block;
  int32_t history;
};

constexpr Config kBlock768{Configuration::Block768, 768, 256};
constexpr Config kBlock512{Configuration::Block512, 512, 512};

void PrintTo(const Config& c, std::ostream* os) { *os << "block " << c.block; }

std::vector<float> Taps(int32_t length, uint32_t seed) { return module_test::Noise(length, 0.5f, seed); }

std::vector<float> UnitImpulse(int32_t length) {
  std::vector<float> h(size_t(length), 0.0f);
  h[0] = 1.0f;
  return h;
}

// A shuffler formatted for `channels` and loaded with the pair.
void Prepare(StereoShufflerConvolver& s, int32_t channels, const std::vector<float>& a,
             const std::vector<float>& b) {
  const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(channels));
  ASSERT_EQ(s.SetFormat(&f), 0);
  ASSERT_EQ(s.LoadFilterPair({a.data(), b.data()}, int32_t(a.size())), 0);
}

// The module's fold of 5.1 or 7.1 to stereo, in double: centre and
// low-frequency channel at 0.707, then 1.414 / 2.707.
Planar FoldedToStereo(const Planar& in) {
  const size_t frames = in[0].size();
  Planar out = Silence(2, int32_t(frames));
  for (size_t t = 0; t < frames; ++t) {
    for (size_t side = 0; side < 2; ++side) {
      double v = double(0.707f) * in[2][t] + in[side][t] + double(0.707f) * in[3][t] + in[4 + side][t];
      if (in.size() == 8) v += in[6 + side][t];
      out[side][t] = float(v * double(1.414f) / double(2.707f));
    }
  }
  return out;
}

// Largest |got - expect| over both channels from frame `from`, relative to the
// largest |expect|.
double RelativePeakError(const Planar& got, const Planar& expect, size_t from = 0) {
  double worst = 0.0, peak = 0.0;
  for (size_t c = 0; c < 2; ++c) {
    for (size_t t = from; t < expect[c].size(); ++t) {
      peak = std::max(peak, std::fabs(double(expect[c][t])));
      worst = std::max(worst, std::fabs(double(got[c][t]) - double(expect[c][t])));
    }
  }
  return worst / peak;
}

class BothConfigurations : public testing::TestWithParam<Config> {};

INSTANTIATE_TEST_SUITE_P(Shuffler, BothConfigurations, testing::Values(kBlock768, kBlock512),
                         [](const testing::TestParamInfo<Config>& c) {
                           return "Block" + std::to_string(c.param.block);
                         });

TEST_P(BothConfigurations, ConstructionValues) {
  const Config c = GetParam();
  StereoShufflerConvolver s(c.configuration);
  EXPECT_EQ(s.blockSize, c.block);
  EXPECT_EQ(s.requestedBlockSize, c.block);
  EXPECT_EQ(s.queueBlockSize, c.block);
  EXPECT_EQ(s.blockLength, c.block);
  EXPECT_EQ(s.historyLength, c.history);
  EXPECT_EQ(s.historyLength + s.blockLength, 1024) << "the framing rule";
  EXPECT_EQ(s.MaxFilterLength(), c.history + 1);
  EXPECT_EQ(s.fftSize, 512);
  EXPECT_EQ(s.binCount, 513);
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.constructionError, 0);
  ASSERT_NE(s.filterStore, nullptr);
  EXPECT_EQ(s.filterStore->n, 5 * 513);
  EXPECT_EQ(s.differenceHistory, s.sumHistory + c.history);
  EXPECT_TRUE(s.realSplit.Created());
  EXPECT_EQ(s.realSplit.Size(), 512);
  for (const SplitComplexBuffer* v : {&s.sumFilter, &s.differenceFilter, &s.scratch[0], &s.scratch[1], &s.scratch[2]}) {
    EXPECT_EQ(v->isView, 1);
    EXPECT_EQ(v->n, 513);
  }
  EXPECT_EQ(s.differenceFilter.re, s.sumFilter.re + 513);
  EXPECT_EQ(s.scratch[2].im, s.sumFilter.im + 4 * 513);
}

// A = unit impulse, B = 0 passes the input through; A = 0, B = unit impulse
// exchanges the channels; both from the first block on, with the pair loaded
// by its full length and by a single tap.
TEST_P(BothConfigurations, ImpulsePairsPassOrSwapTheChannels) {
  const Config c = GetParam();
  for (int32_t length : {1, c.history + 1}) {
    for (bool swap : {false, true}) {
      SCOPED_TRACE(testing::Message() << length << " taps, " << (swap ? "swap" : "identity"));
      StereoShufflerConvolver s(c.configuration);
      const std::vector<float> impulse = UnitImpulse(length), zero(size_t(length), 0.0f);
      Prepare(s, 2, swap ? zero : impulse, swap ? impulse : zero);
      const Planar input = RandomStream(2, 6 * c.block, 3);
      const Planar got = Render(s, input, c.block);
      ASSERT_EQ(got.size(), 2u);
      Planar expect = input;
      if (swap) std::swap(expect[0], expect[1]);
      EXPECT_LE(RelativePeakError(got, expect), 1e-6);
    }
  }
}

struct PairCase {
  Config config;
  int32_t taps;
};

void PrintTo(const PairCase& p, std::ostream* os) { *os << "block " << p.config.block << ", " << p.taps << " taps"; }

class RandomPairs : public testing::TestWithParam<PairCase> {};

INSTANTIATE_TEST_SUITE_P(Shuffler, RandomPairs,
                         testing::Values(PairCase{kBlock768, 256}, PairCase{kBlock768, 257},
                                         PairCase{kBlock768, 101}, PairCase{kBlock512, 512},
                                         PairCase{kBlock512, 513}, PairCase{kBlock512, 301},
                                         PairCase{kBlock512, 256}));

// Random A and B give L*A + R*B and L*B + R*A for every buffer length: without
// delay for multiples of the block, B - 1 frames late (767 or 511) for any
// other length, whose first B - 1 frames are silence.
TEST_P(RandomPairs, MatchDirectConvolution) {
  const PairCase p = GetParam();
  const int32_t block = p.config.block;
  const std::vector<float> a = Taps(p.taps, 10 + uint32_t(p.taps)), b = Taps(p.taps, 20 + uint32_t(p.taps));
  const int32_t compared = 8 * block;
  const Planar input = RandomStream(2, compared + 2 * block, 30 + uint32_t(p.taps));
  const auto expect = Shuffled(input, a, b, compared);

  for (int32_t chunk : {block, 2 * block, 500, 1000}) {
    SCOPED_TRACE(testing::Message() << "buffers of " << chunk);
    StereoShufflerConvolver s(p.config.configuration);
    Prepare(s, 2, a, b);
    const Planar got = Render(s, input, chunk);
    ASSERT_EQ(got.size(), 2u);
    const int32_t delay = chunk % block == 0 ? 0 : block - 1;
    for (size_t c = 0; c < 2; ++c) {
      for (int32_t k = 0; k < delay; ++k) ASSERT_EQ(got[c][size_t(k)], 0.0f) << k;
    }
    const double error = RelativeError(got, expect, delay);
    EXPECT_LE(error, kRelativeBound);
    EXPECT_GT(RelativeError(got, expect, delay + 1), 1e-2);
    if (delay > 0) {
      EXPECT_GT(RelativeError(got, expect, delay - 1), 1e-2);
    }
    std::ostringstream figure;
    figure << std::setprecision(3) << error;
    RecordProperty("relative_error_" + std::to_string(chunk), figure.str());
  }
}

// 5.1 input (and 7.1 in the block 512 configuration) is folded to stereo over
// every frame of the block before it is filtered: with the identity pair the
// output is the fold, up to its last frame.
TEST(StereoShufflerConvolver, FoldsSurroundInputOverTheWholeBlock) {
  for (const auto& [config, channels] : {std::pair{kBlock768, 6}, std::pair{kBlock512, 6}, std::pair{kBlock512, 8}}) {
    SCOPED_TRACE(testing::Message() << "block " << config.block << ", " << channels << " channels");
    StereoShufflerConvolver s(config.configuration);
    Prepare(s, channels, UnitImpulse(1), {0.0f});
    const Planar input = RandomStream(channels, 3 * config.block, uint32_t(channels));
    const Planar got = Render(s, input, config.block);
    ASSERT_EQ(got.size(), 2u);
    const Planar expect = FoldedToStereo(input);
    EXPECT_LE(RelativePeakError(got, expect), 2e-6);
    // The block's last frames, which a fold over fewer frames would miss.
    EXPECT_LE(RelativePeakError(got, expect, size_t(3 * config.block - 256)), 2e-6);
  }
}

TEST(StereoShufflerConvolver, ChannelCountsOfEachConfiguration) {
  for (const auto& [config, accepted] : {std::pair{kBlock768, std::vector<uint16_t>{2, 6}},
                                         std::pair{kBlock512, std::vector<uint16_t>{2, 6, 8}}}) {
    StereoShufflerConvolver s(config.configuration);
    for (uint16_t channels = 0; channels <= 9; ++channels) {
      const bool accept = std::find(accepted.begin(), accepted.end(), channels) != accepted.end();
      const WAVEFORMATEXTENSIBLE f = FloatFormat(channels);
      SCOPED_TRACE(testing::Message() << "block " << config.block << ", " << channels << " channels");
      EXPECT_EQ(s.SetFormat(&f), accept ? 0 : -1);
      EXPECT_EQ(s.status, accept ? 0 : -1);
      EXPECT_EQ(std::memcmp(s.GetInputFormat(), &f, sizeof f), 0);
      if (!accept) continue;
      WAVEFORMATEXTENSIBLE expect = f;
      expect.Format.nChannels = 2;
      expect.Format.nBlockAlign = 8;
      expect.Format.nAvgBytesPerSec = 48000 * 8;
      EXPECT_EQ(std::memcmp(s.GetOutputFormat(), &expect, sizeof expect), 0);
    }
    EXPECT_EQ(s.SetFormat(nullptr), -1);
    EXPECT_EQ(s.status, -1);
  }
}

// A refused format processes nothing, block by block or through Process,
// until an accepted one.
TEST_P(BothConfigurations, RefusedFormatProcessesNothing) {
  const Config c = GetParam();
  StereoShufflerConvolver s(c.configuration);
  Prepare(s, 2, Taps(200, 1), Taps(200, 2));
  const WAVEFORMATEXTENSIBLE bad = FloatFormat(c.configuration == Configuration::Block768 ? 8 : 4);
  ASSERT_EQ(s.SetFormat(&bad), -1);
  module_test::Planar in = module_test::NoisePlanar(8, c.block, 1.0f, 3);
  module_test::Planar out(2, c.block, 7.0f);
  const module_test::Planar before = in;
  EXPECT_EQ(s.ProcessBlock(in.channels(), out.channels()), 0);
  EXPECT_EQ(s.Process(in.channels(), out.channels(), c.block), 0);
  EXPECT_EQ(s.Process(in.channels(), out.channels(), 100), 0);
  EXPECT_EQ(in.data, before.data);
  EXPECT_EQ(out.data, module_test::Planar(2, c.block, 7.0f).data);

  const WAVEFORMATEXTENSIBLE good = FloatFormat(2);
  ASSERT_EQ(s.SetFormat(&good), 0);
  EXPECT_EQ(s.ProcessBlock(in.channels(), out.channels()), 512) << "512 in both configurations";
}

// The block 768 configuration starts from silence after every format: the
// stream after it is what a fresh convolver renders of it alone, and the
// re-blocking restarts (direct again for whole blocks). The block 512
// configuration keeps history and queues: a format in the middle of a stream
// changes nothing.
TEST_P(BothConfigurations, FormatChangesKeepOrClearTheHistory) {
  const Config c = GetParam();
  const bool clears = c.configuration == Configuration::Block768;
  const std::vector<float> a = Taps(c.history, 4), b = Taps(c.history, 5);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  for (int32_t chunk : {c.block, 500}) {
    SCOPED_TRACE(testing::Message() << "buffers of " << chunk);
    const Planar first = RandomStream(2, 4 * chunk, 6), second = RandomStream(2, 4 * c.block, 7);

    StereoShufflerConvolver s(c.configuration);
    Prepare(s, 2, a, b);
    Render(s, first, chunk);
    const int32_t queued = s.queuesActive;
    ASSERT_EQ(s.SetFormat(&f), 0);
    EXPECT_EQ(s.queuesActive, clears ? 0 : queued);
    const Planar got = Render(s, second, c.block);

    StereoShufflerConvolver expected(c.configuration);
    Prepare(expected, 2, a, b);
    if (!clears) Render(expected, first, chunk);
    EXPECT_EQ(got, Render(expected, second, c.block));
  }
}

// A load empties both histories: after it the output is that of a fresh
// convolver, whatever came before.
TEST_P(BothConfigurations, EachLoadStartsFromSilence) {
  const Config c = GetParam();
  const std::vector<float> a = Taps(c.history, 8), b = Taps(c.history, 9);
  StereoShufflerConvolver s(c.configuration), fresh(c.configuration);
  Prepare(s, 2, Taps(c.history, 10), Taps(c.history, 11));
  Render(s, RandomStream(2, 3 * c.block, 12), c.block);
  ASSERT_EQ(s.LoadFilterPair({a.data(), b.data()}, c.history), 0);
  Prepare(fresh, 2, a, b);
  const Planar input = RandomStream(2, 3 * c.block, 13);
  EXPECT_EQ(Render(s, input, c.block), Render(fresh, input, c.block));
}

// The stereo filter tables load as the pair of their two halves, zero-padded
// to the history in the block 512 configuration, which keeps its history
// length.
TEST_P(BothConfigurations, FilterTablesLoadAsTheirTwoHalves) {
  const Config c = GetParam();
  const std::vector<float> table = Taps(512, 14);
  const std::vector<float> a(table.begin(), table.begin() + 256), b(table.begin() + 256, table.end());
  StereoShufflerConvolver s(c.configuration);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(s.SetFormat(&f), 0);
  ASSERT_EQ(s.LoadFilterTable(table.data()), 0);
  EXPECT_EQ(s.historyLength, c.history);
  const Planar input = RandomStream(2, 6 * c.block, 15);
  EXPECT_LE(RelativeError(Render(s, input, c.block), Shuffled(input, a, b, 6 * c.block), 0), kRelativeBound);
  EXPECT_EQ(s.LoadFilterTable(nullptr), -1);
}

// Filters longer than H + 1 taps, negative lengths and missing responses are
// refused with -1: filters, histories and the history length stay as they
// were (the stream goes on as if no load had been asked for), and nothing is
// written past the history. No response is read past its length.
TEST_P(BothConfigurations, RefusesFiltersThatDoNotFitTheWindow) {
  const Config c = GetParam();
  const std::vector<float> a = Taps(c.history, 16), b = Taps(c.history, 17);
  const std::vector<float> longA = Taps(1024, 18), longB = Taps(1024, 19);
  const Planar first = RandomStream(2, 4 * c.block, 20), second = RandomStream(2, 4 * c.block, 21);
  StereoShufflerConvolver reference(c.configuration), s(c.configuration);
  Prepare(reference, 2, a, b);
  Prepare(s, 2, a, b);
  Render(reference, first, c.block);
  Render(s, first, c.block);

  for (int32_t length : {c.history + 2, 1024, std::numeric_limits<int32_t>::max(), -1,
                         std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(s.LoadFilterPair({longA.data(), longB.data()}, length), -1) << length;
  }
  EXPECT_EQ(s.LoadFilterPair({nullptr, longB.data()}, 10), -1);
  EXPECT_EQ(s.LoadFilterPair({longA.data(), nullptr}, 10), -1);
  EXPECT_EQ(s.historyLength, c.history);
  EXPECT_EQ(s.Update(), 0) << "no load happened";
  EXPECT_EQ(Render(s, second, c.block), Render(reference, second, c.block));

  // Exact-length responses followed by NaN: a read past the length would
  // poison the output.
  const int32_t odd = c.history - 55;
  std::vector<float> shortA = Taps(odd, 22), shortB = Taps(odd, 23);
  const std::vector<float> cleanA = shortA, cleanB = shortB;
  shortA.resize(1024, std::numeric_limits<float>::quiet_NaN());
  shortB.resize(1024, std::numeric_limits<float>::quiet_NaN());
  ASSERT_EQ(s.LoadFilterPair({shortA.data(), shortB.data()}, odd), 0);
  EXPECT_LE(RelativeError(Render(s, second, c.block), Shuffled(second, cleanA, cleanB, 4 * c.block), 0),
            kRelativeBound);
}

// An empty pair (length 0) is a pair of zeros; before any load the module
// renders silence.
TEST_P(BothConfigurations, EmptyOrNoFilterRendersSilence) {
  const Config c = GetParam();
  StereoShufflerConvolver unloaded(c.configuration), empty(c.configuration);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(unloaded.SetFormat(&f), 0);
  Prepare(empty, 2, Taps(c.history, 23), Taps(c.history, 24));
  ASSERT_EQ(empty.LoadFilterPair({nullptr, nullptr}, 0), 0);
  const Planar input = RandomStream(2, 3 * c.block, 25);
  EXPECT_EQ(Render(unloaded, input, c.block), Silence(2, 3 * c.block));
  EXPECT_EQ(Render(empty, input, c.block), Silence(2, 3 * c.block));
}

TEST_P(BothConfigurations, UpdateReportsEachLoadOnce) {
  const Config c = GetParam();
  StereoShufflerConvolver s(c.configuration);
  EXPECT_EQ(s.Update(), 0);
  Prepare(s, 2, Taps(10, 26), Taps(10, 27));
  EXPECT_EQ(s.UpdateTree(), 1);
  EXPECT_EQ(s.Update(), 0);
  s.dirtyFlags = -1;
  EXPECT_EQ(s.Update(), 1);
  EXPECT_EQ(s.dirtyFlags, 0);
}

// The module's own storage is made in the constructor; afterwards only the
// transform front's plan (at the first transform, here the first load) and
// the re-blocking queues (at their first start) are made. Formats, loads and
// blocks allocate nothing beyond them.
TEST_P(BothConfigurations, EveryAllocationOfItsOwnInTheConstructor) {
  const Config c = GetParam();
  std::unique_ptr<StereoShufflerConvolver> made;
  const int64_t constructed = allocation_seam::AllocationsDuring(
      [&] { made.reset(new StereoShufflerConvolver(c.configuration)); });
  // The module, the transform cache, the history, the filter store object and
  // its two arrays, and the split tables' six arrays.
  EXPECT_EQ(constructed, 12);
  StereoShufflerConvolver& s = *made;

  FftHandle probe;
  std::vector<float> re(512), im(512);
  const int64_t plan = allocation_seam::AllocationsDuring([&] { probe.ProcessMono(re.data(), im.data(), 512); });
  ASSERT_GT(plan, 0);

  const WAVEFORMATEXTENSIBLE f2 = FloatFormat(2), f6 = FloatFormat(6);
  const std::vector<float> a = Taps(c.history, 28), b = Taps(c.history, 29), table = Taps(512, 36);
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { s.SetFormat(&f6); }), 0);
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { s.LoadFilterPair({a.data(), b.data()}, c.history); }), plan);

  module_test::Planar in = module_test::NoisePlanar(6, 2 * c.block, 1.0f, 30);
  module_test::Planar out(2, 2 * c.block);
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { s.Process(in.channels(), out.channels(), 2 * c.block); }), 0);
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { s.Process(in.channels(), out.channels(), 300); }), 16)
      << "the queues of eight channel slots, in and out";
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
              for (int32_t i = 0; i < 5; ++i) s.Process(in.channels(), out.channels(), 100 + 200 * i);
              s.LoadFilterPair({b.data(), a.data()}, c.history - 1);
              s.LoadFilterTable(table.data());
              s.SetFormat(&f2);
              s.SetFormat(&f6);
              s.Process(in.channels(), out.channels(), 2 * c.block);
              s.Process(in.channels(), out.channels(), 77);
            }),
            0);
}

// Any allocation of the constructor that fails leaves constructionError at
// -1: nothing is processed, loaded or written.
TEST_P(BothConfigurations, FailedConstructionProcessesNothing) {
  const Config c = GetParam();
  for (int64_t allowed = 0; allowed < 12; ++allowed) {
    SCOPED_TRACE(testing::Message() << allowed << " allocations allowed");
    std::unique_ptr<StereoShufflerConvolver> s;
    {
      allocation_seam::Scope scope(allowed);
      s.reset(new (std::nothrow) StereoShufflerConvolver(c.configuration));
    }
    if (s == nullptr) continue;
    EXPECT_EQ(s->constructionError, -1);
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
    s->SetFormat(&f);
    const std::vector<float> a = Taps(10, 31);
    EXPECT_EQ(s->LoadFilterPair({a.data(), a.data()}, 10), -1);
    module_test::Planar in = module_test::NoisePlanar(2, c.block, 1.0f, 32), out(2, c.block, 7.0f);
    const module_test::Planar before = in;
    EXPECT_EQ(s->ProcessBlock(in.channels(), out.channels()), 0);
    EXPECT_EQ(s->Process(in.channels(), out.channels(), c.block), 0);
    EXPECT_EQ(in.data, before.data);
    EXPECT_EQ(out.data, module_test::Planar(2, c.block, 7.0f).data);
  }
}

// Overlap-save holds no recursive state: silence after a signal comes out as
// exact zeros once the history has passed (no subnormal residue), and a NaN
// or infinite sample is gone from the output two blocks after it.
TEST_P(BothConfigurations, SilenceIsExactAndBadSamplesPass) {
  const Config c = GetParam();
  StereoShufflerConvolver s(c.configuration);
  Prepare(s, 2, Taps(c.history + 1, 33), Taps(c.history + 1, 34));
  Planar input = RandomStream(2, 8 * c.block, 35);
  for (size_t ch = 0; ch < 2; ++ch) {
    for (size_t t = size_t(3 * c.block) + 5; t < input[ch].size(); ++t) input[ch][t] = 0.0f;
  }
  input[0][100] = std::numeric_limits<float>::quiet_NaN();
  input[1][c.block + 7] = std::numeric_limits<float>::infinity();
  for (int32_t chunk : {c.block, 333}) {
    StereoShufflerConvolver run(c.configuration);
    Prepare(run, 2, Taps(c.history + 1, 33), Taps(c.history + 1, 34));
    const Planar got = Render(run, input, chunk);
    const int32_t delay = chunk % c.block == 0 ? 0 : c.block - 1;
    for (size_t ch = 0; ch < 2; ++ch) {
      // Finite from the block after the infinite sample's, until the end.
      EXPECT_EQ(module_test::FramesUntilFinite(got[ch], 3 * c.block + delay), 0);
      EXPECT_EQ(module_test::FramesUntilSilent(got[ch], 5 * c.block + delay), 0);
      EXPECT_EQ(module_test::SubnormalCount(got[ch].data(), int64_t(got[ch].size())), 0);
      EXPECT_NE(got[ch][size_t(3 * c.block + delay + 5 + 10)], 0.0f) << "the tail of the signal";
    }
  }
}

}  // namespace
