#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "effectlib/kzorvosurr/post/equalizer.h"
#include "effectlib/kzorvosurr/post/tests/equalizer_test_support.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

using namespace eqtest;

void ExpectDelayed(const std::vector<float>& y, const std::vector<float>& expectIn, int64_t delay) {
  for (size_t n = 0; n < y.size(); ++n) {
    const float expect = int64_t(n) < delay ? 0.0f : expectIn[n - size_t(delay)];
    ASSERT_EQ(y[n], expect) << "sample " << n << ", delay " << delay;
  }
}

constexpr int32_t kDesigns =
    EqualizerChannel::PendingLowShelf | EqualizerChannel::PendingHighShelf | EqualizerChannel::PendingBands;

// Every switch and form the settings carry, pushed to the channels.
constexpr int32_t kAllSwitches = Equalizer::UpdateBandCount | Equalizer::UpdateLowShelfOn |
                                 Equalizer::UpdateHighShelfOn | Equalizer::UpdateBlockMode |
                                 Equalizer::UpdateCascade;

TEST(Equalizer, RoundFrequencySteps) {
  const int32_t in[] = {9, 49, 99, 499, 999, 4999, 5000, -3, 10, 55, 120, 730, 1730, 12345};
  const int32_t out[] = {10, 45, 90, 450, 900, 4500, 5000, 10, 10, 50, 100, 700, 1500, 12000};
  for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(Equalizer::RoundFrequency(in[i]), out[i]) << in[i];
}

TEST(Equalizer, ConstructionLoadsTheFiveBandLayout) {
  Equalizer e;
  const EqualizerPreset& s = e.settings;
  EXPECT_EQ(s.bandCount, 5);
  const int32_t centres[] = {100, 300, 700, 2000, 5000}, edges[] = {300, 700, 2000, 5000, 12000};
  const int32_t frequencies[] = {200, 500, 1350, 3500, 8500};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s.bandCentre[i], centres[i]);
    EXPECT_EQ(s.bandEdge[i], edges[i]);
    EXPECT_EQ(s.bandFrequency[i], frequencies[i]);
    EXPECT_EQ(s.bandGain[i], 0.0f);
    EXPECT_EQ(s.bandQ[i], 5.0f);
  }
  EXPECT_EQ(s.lowShelfFrequency, 90);
  EXPECT_EQ(s.highShelfFrequency, 16000);
  EXPECT_EQ(s.lowShelfOn, 0);
  EXPECT_EQ(s.highShelfOn, 0);
  EXPECT_EQ(s.blockMode, 1);
  EXPECT_EQ(s.cascade, 0);
  const EqualizerPreset* presets = e.presets.get();
  EXPECT_STREQ(presets[0].name, "Reset");
  EXPECT_EQ(std::memcmp(presets[0].bandFrequency, s.bandFrequency, sizeof s.bandFrequency), 0);
  EXPECT_EQ(presets[1].bandCount, 0);  // the others start zero-filled

  EXPECT_EQ(e.constructionError, 0);
  EXPECT_EQ(e.enabled, 1);
  EXPECT_EQ(e.channelConfig, 81);
  EXPECT_EQ(e.GetBlockSize(), 256);
  EXPECT_EQ(e.requestedBlockSize, 256);
  EXPECT_EQ(e.queueBlockSize, 256);
  EXPECT_EQ(e.dirtyFlags, 0);
  EXPECT_EQ(e.status, -1);
  for (int32_t c = 0; c < 8; ++c) {
    const EqualizerChannel* ch = e.channels[c].get();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->sampleRate, 44100);
    EXPECT_EQ(ch->bandCount, 5);
    EXPECT_EQ(ch->blockMode, 1);
  }
  // Channel 0 is designed at once, the others at their first block.
  EXPECT_EQ(e.channels[0]->pending & kDesigns, 0);
  EXPECT_EQ(e.channels[1]->pending & kDesigns, kDesigns);
  // Settings reach the channels of the input format only: before any format
  // that is two, so channel 2 keeps its own placeholder bands.
  EXPECT_EQ(e.channels[1]->bands[0].frequency, 200);
  EXPECT_EQ(e.channels[2]->bands[0].frequency, 650);
}

TEST(Equalizer, FifteenBandLayoutStartsAt95Hz) {
  Equalizer e;
  e.presets.get()[0].bandCount = 15;
  e.dirtyFlags = Equalizer::UpdatePreset;
  EXPECT_EQ(e.Update(), 1);
  EXPECT_EQ(e.settings.bandCount, 15);
  EXPECT_EQ(e.settings.bandFrequency[0], 95);
  EXPECT_EQ(e.channels[0]->bandCount, 15);
  EXPECT_EQ(e.channels[0]->bands[0].frequency, 95);
  EXPECT_EQ(e.settings.highShelfFrequency, (e.settings.bandEdge[14] + 20000) / 2);
}

// A zero-filled preset has no band; it is taken as one band, not read from
// before the layout tables. A band count above 15 is taken as 15.
TEST(Equalizer, PresetBandCountIsLimitedToOneToFifteen) {
  for (int32_t count : {0, -4, 99}) {
    Equalizer e;
    e.presets.get()[1].bandCount = count;
    e.presetIndex = 1;
    e.dirtyFlags = Equalizer::UpdatePreset;
    e.Update();
    const int32_t expect = count < 1 ? 1 : 15;
    EXPECT_EQ(e.settings.bandCount, expect) << count;
    EXPECT_EQ(e.channels[0]->bandCount, expect) << count;
    // The zero preset runs sample by sample: 0 dB everywhere is the input.
    WAVEFORMATEXTENSIBLE f = Format(2);
    ASSERT_EQ(e.SetFormat(&f), 0);
    const std::vector<float> x = Noise(4 * kBlock);
    EXPECT_EQ(RunModule(e, x, 2)[1], WithBlockOffsets(x)) << count;
  }
}

TEST(Equalizer, ApplyLimitsEverySetting) {
  Equalizer e;
  EqualizerPreset& s = e.settings;
  const int32_t frequencies[] = {-1, 30000, 22050, 22049, 0};
  const float gains[] = {20.0f, -20.0f, 11.5f, -12.0f, 0.0f};
  const float qs[] = {0.1f, 20.0f, 0.5f, 10.0f, 3.0f};
  for (int32_t j = 0; j < 5; ++j) {
    s.bandFrequency[j] = frequencies[j];
    s.bandGain[j] = gains[j];
    s.bandQ[j] = qs[j];
  }
  const int32_t expectFrequency[] = {80, 44100 / 2 - 1000, 44100 / 2 - 1000, 22049, 0};
  const float expectGain[] = {12.0f, -12.0f, 11.5f, -12.0f, 0.0f};
  const float expectQ[] = {0.5f, 10.0f, 0.5f, 10.0f, 3.0f};

  struct Shelf {
    int32_t frequency;
    float gain;
    int32_t lowExpect, highExpect;
    float gainExpect;
  } shelves[] = {
      {-1, 20.0f, 80, 5300, 12.0f},   {-5, -20.0f, 80, 5300, -12.0f}, {20000, 3.0f, 44100 / 4, 20000, 3.0f},
      {30000, 0.0f, 44100 / 4, 44100 / 2 - 1000, 0.0f},               {22050, 1.0f, 44100 / 4, 21050, 1.0f},
      {11025, 1.0f, 11025, 11025, 1.0f}, {0, 1.0f, 0, 0, 1.0f},
  };
  for (const Shelf& shelf : shelves) {
    s.lowShelfFrequency = s.highShelfFrequency = shelf.frequency;
    s.lowShelfGain = s.highShelfGain = shelf.gain;
    e.dirtyFlags = Equalizer::UpdateBands | Equalizer::UpdateLowShelf | Equalizer::UpdateHighShelf;
    EXPECT_EQ(e.Update(), 1);
    for (int32_t c = 0; c < 2; ++c) {
      const EqualizerChannel* ch = e.channels[c].get();
      for (int32_t j = 0; j < 5; ++j) {
        EXPECT_EQ(ch->bands[j].frequency, expectFrequency[j]) << j;
        EXPECT_EQ(ch->bands[j].gain, expectGain[j]) << j;
        EXPECT_EQ(ch->bands[j].q, expectQ[j]) << j;
      }
      EXPECT_EQ(ch->lowShelfFrequency, shelf.lowExpect) << shelf.frequency;
      EXPECT_EQ(ch->highShelfFrequency, shelf.highExpect) << shelf.frequency;
      EXPECT_EQ(ch->lowShelfGain, shelf.gainExpect);
      EXPECT_EQ(ch->highShelfGain, shelf.gainExpect);
    }
  }
}

// The channels were built for 44100 Hz and stay so: limits and designs keep
// that rate after a 48000 Hz format.
TEST(Equalizer, AnotherRateLeavesTheDesignsAt44100) {
  Equalizer e;
  WAVEFORMATEXTENSIBLE f = Format(2, 48000);
  ASSERT_EQ(e.SetFormat(&f), 0);
  e.settings.bandFrequency[0] = 30000;
  e.dirtyFlags = Equalizer::UpdateBands;
  e.Update();
  EXPECT_EQ(e.channels[0]->sampleRate, 44100);
  EXPECT_EQ(e.channels[0]->bands[0].frequency, 44100 / 2 - 1000);
}

TEST(Equalizer, SetFormatRefusesZeroOrMoreThanEightChannels) {
  Equalizer e;
  for (uint16_t channels : {0, 9, 16}) {
    WAVEFORMATEXTENSIBLE f = Format(channels);
    EXPECT_EQ(e.SetFormat(&f), -1) << channels;
    EXPECT_EQ(e.status, -1);
  }
  WAVEFORMATEXTENSIBLE f = Format(8);
  EXPECT_EQ(e.SetFormat(&f), 0);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.GetInputFormat()->Format.nChannels, 8);
  EXPECT_EQ(e.GetOutputFormat()->Format.nChannels, 8);
}

// Once the format has six channels, settings reach channels 2 to 5 as well.
TEST(Equalizer, SettingsReachTheChannelsOfTheFormat) {
  Equalizer e;
  WAVEFORMATEXTENSIBLE f = Format(6);
  ASSERT_EQ(e.SetFormat(&f), 0);
  e.settings.bandGain[2] = 4.0f;
  e.dirtyFlags = Equalizer::UpdateBands;
  e.Update();
  for (int32_t c = 0; c < 6; ++c) EXPECT_EQ(e.channels[c]->bands[2].gain, 4.0f) << c;
  EXPECT_EQ(e.channels[5]->bands[0].frequency, 200);
  EXPECT_EQ(e.channels[6]->bands[0].frequency, 650);
}

TEST(Equalizer, BandCountReachesTheChannelsBeforeTheBands) {
  Equalizer e;
  EqualizerPreset& s = e.settings;
  s.bandCount = 8;
  for (int32_t j = 0; j < 8; ++j) {
    s.bandFrequency[j] = 1000 + j;
    s.bandGain[j] = 3.0f;
  }
  // The bands alone reach only the bands the channels have.
  e.dirtyFlags = Equalizer::UpdateBands;
  EXPECT_EQ(e.Update(), 1);
  EXPECT_EQ(e.channels[0]->bandCount, 5);
  EXPECT_EQ(e.channels[0]->bands[4].gain, 3.0f);
  EXPECT_EQ(e.channels[0]->bands[5].gain, 0.0f);
  // The band count comes first and asks for the bands.
  e.dirtyFlags = Equalizer::UpdateBandCount;
  EXPECT_EQ(e.Update(), 1);
  for (int32_t c = 0; c < 8; ++c) EXPECT_EQ(e.channels[c]->bandCount, 8) << c;
  EXPECT_EQ(e.channels[0]->bands[7].frequency, 1007);
  EXPECT_EQ(e.channels[0]->bands[7].gain, 3.0f);
  EXPECT_EQ(e.dirtyFlags, 0);
}

// Each shelf switch asks for its own shelf's settings, and nothing else.
TEST(Equalizer, ShelfSwitchesBringTheirShelves) {
  Equalizer e;
  EqualizerPreset& s = e.settings;
  s.highShelfOn = 7;
  s.highShelfFrequency = 30000;
  s.highShelfGain = 20.0f;
  s.lowShelfOn = 1;
  s.lowShelfFrequency = 400;
  e.dirtyFlags = Equalizer::UpdateHighShelfOn;
  EXPECT_EQ(e.Update(), 1);
  const EqualizerChannel* ch = e.channels[1].get();
  EXPECT_EQ(ch->highShelfOn, 1);
  EXPECT_EQ(ch->highShelfFrequency, 21050);
  EXPECT_EQ(ch->highShelfGain, 12.0f);
  EXPECT_EQ(ch->lowShelfOn, 0);
  EXPECT_EQ(ch->lowShelfFrequency, 90);
  e.dirtyFlags = Equalizer::UpdateLowShelfOn;
  EXPECT_EQ(e.Update(), 1);
  EXPECT_EQ(ch->lowShelfOn, 1);
  EXPECT_EQ(ch->lowShelfFrequency, 400);
}

TEST(Equalizer, FormSwitchesReachEveryChannel) {
  Equalizer e;
  e.settings.blockMode = 0;
  e.settings.cascade = 2;
  e.dirtyFlags = Equalizer::UpdateBlockMode | Equalizer::UpdateCascade;
  EXPECT_EQ(e.Update(), 1);
  for (int32_t c = 0; c < 8; ++c) {
    EXPECT_EQ(e.channels[c]->blockMode, 0);
    EXPECT_EQ(e.channels[c]->cascade, 2);
    EXPECT_EQ(e.channels[c]->pending & kDesigns, c == 0 ? 0 : kDesigns) << c;
  }
  // Other non-zero values mean the one block mode and the one series form.
  e.settings.blockMode = 5;
  e.settings.cascade = 1;
  e.dirtyFlags = Equalizer::UpdateBlockMode | Equalizer::UpdateCascade;
  e.Update();
  EXPECT_EQ(e.channels[3]->blockMode, 1);
  EXPECT_EQ(e.channels[3]->cascade, 2);
}

// Loading the preset brings back every setting of it and pushes them all.
TEST(Equalizer, PresetLoadRestoresAndPushesEverything) {
  Equalizer e;
  EqualizerPreset& s = e.settings;
  s.bandGain[0] = 6.0f;
  s.blockMode = 0;
  s.cascade = 2;
  s.lowShelfOn = s.highShelfOn = 1;
  e.dirtyFlags = kAllSwitches;
  e.Update();
  ASSERT_EQ(e.channels[1]->cascade, 2);
  ASSERT_EQ(e.channels[1]->bands[0].gain, 6.0f);
  e.dirtyFlags = Equalizer::UpdatePreset;
  EXPECT_EQ(e.Update(), 1);
  EXPECT_EQ(e.settings.bandGain[0], 0.0f);
  EXPECT_EQ(e.settings.cascade, 0);
  for (int32_t c = 0; c < 2; ++c) {
    const EqualizerChannel* ch = e.channels[c].get();
    EXPECT_EQ(ch->blockMode, 1);
    EXPECT_EQ(ch->cascade, 0);
    EXPECT_EQ(ch->lowShelfOn, 0);
    EXPECT_EQ(ch->highShelfOn, 0);
    EXPECT_EQ(ch->bands[0].gain, 0.0f);
  }
}

TEST(Equalizer, UpdateReportsOnlyRealChanges) {
  Equalizer e;
  EXPECT_EQ(e.Update(), 0);
  e.dirtyFlags = Equalizer::UpdateEnabled;
  EXPECT_EQ(e.Update(), 0);
  EXPECT_EQ(e.dirtyFlags, 0);
  e.dirtyFlags = Equalizer::UpdateLowShelf;
  EXPECT_EQ(e.UpdateTree(), 1);
  EXPECT_EQ(e.dirtyFlags, 0);
}

TEST(Equalizer, SetEnabledMarksOnlyAChange) {
  Equalizer e;
  e.SetEnabled(1);
  EXPECT_EQ(e.dirtyFlags, 0);
  e.SetEnabled(0);
  EXPECT_EQ(e.enabled, 0);
  EXPECT_EQ(e.dirtyFlags, Equalizer::UpdateEnabled);
  EXPECT_EQ(e.Update(), 0);
  e.SetEnabled(0);
  EXPECT_EQ(e.dirtyFlags, 0);
  e.SetEnabled(1);
  EXPECT_EQ(e.enabled, 1);
  EXPECT_EQ(e.dirtyFlags, Equalizer::UpdateEnabled);
}

TEST(Equalizer, DisabledPassesAudioThroughUnchanged) {
  const std::vector<float> x = Noise(12 * kBlock);
  for (bool inPlace : {false, true}) {
    Equalizer e;
    e.SetEnabled(0);
    WAVEFORMATEXTENSIBLE f = Format(2);
    ASSERT_EQ(e.SetFormat(&f), 0);
    std::vector<float> a = x, b = x, outA(x.size()), outB(x.size());
    float* in[2] = {a.data(), b.data()};
    float* out[2] = {outA.data(), outB.data()};
    ASSERT_EQ(inPlace ? e.ProcessInPlace(in, int32_t(x.size())) : e.Process(in, out, int32_t(x.size())),
              int32_t(x.size()));
    EXPECT_EQ(inPlace ? a : outA, x);
    EXPECT_EQ(inPlace ? b : outB, x);
    EXPECT_EQ(a, x);  // no offset added either
  }
  // Through the queues: only their delay of one block less one frame.
  Equalizer e;
  e.SetEnabled(0);
  WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(e.SetFormat(&f), 0);
  ExpectDelayed(RunModule(e, x, 2, 100)[0], x, kBlock - 1);
}

TEST(Equalizer, DisabledBlockStillRunsUpdate) {
  Equalizer e;
  e.SetEnabled(0);
  e.settings.bandGain[0] = 2.0f;
  e.dirtyFlags |= Equalizer::UpdateBands;
  std::vector<float> a(kBlock, 0.5f), b(kBlock, -0.5f);
  float* buf[2] = {a.data(), b.data()};
  EXPECT_EQ(e.ProcessBlock(buf, buf), 256);
  EXPECT_EQ(e.dirtyFlags, 0);
  EXPECT_EQ(e.channels[0]->bands[0].gain, 2.0f);
  EXPECT_EQ(a, std::vector<float>(kBlock, 0.5f));
}

// Enabled with its construction settings, every channel leaves 1280 samples
// late: through ProcessBlock, through whole-block calls of Process, and
// through the queues (one block less one frame more).
TEST(Equalizer, ConstructionSettingsDelayBy1280) {
  const std::vector<float> x = Noise(24 * kBlock);
  {
    Equalizer e;
    std::vector<float> a = x, b = x, outA(x.size()), outB(x.size());
    for (size_t p = 0; p < x.size(); p += kBlock) {
      float* in[2] = {&a[p], &b[p]};
      float* out[2] = {&outA[p], &outB[p]};
      ASSERT_EQ(e.ProcessBlock(in, out), 256);
    }
    ExpectDelayed(outA, WithBlockOffsets(x), kLatency);
    ExpectDelayed(outB, WithBlockOffsets(x), kLatency);
  }
  for (int32_t chunk : {kBlock, 4 * kBlock}) {
    Equalizer e;
    WAVEFORMATEXTENSIBLE f = Format(6);
    ASSERT_EQ(e.SetFormat(&f), 0);
    const auto out = RunModule(e, x, 6, chunk);
    for (int32_t c = 0; c < 6; ++c) ExpectDelayed(out[size_t(c)], WithBlockOffsets(x), kLatency);
  }
  Equalizer e;
  WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(e.SetFormat(&f), 0);
  ExpectDelayed(RunModule(e, x, 2, 100)[1], WithBlockOffsets(x), kLatency + kBlock - 1);
}

// One band at 1 kHz, shelves off: a steady sine at the centre comes out at
// the set gain (limited to 12 dB either way), in every form. The block mode
// keeps 1024 samples of each block's backward ringing; the narrowest cuts ring
// longer (pole radius 0.995 at Q 10, -12 dB), which costs them a few
// hundredths of a decibel.
void ExpectCentreGains(int32_t blockMode, int32_t cascade) {
  const std::vector<float> x = Sine(1000, 64 * kBlock);
  const float requests[] = {-20.0f, -12.0f, -6.0f, 6.0f, 12.0f, 20.0f};
  for (float q : {0.5f, 5.0f, 10.0f}) {
    for (float requested : requests) {
      Equalizer e;
      WAVEFORMATEXTENSIBLE f = Format(2);
      ASSERT_EQ(e.SetFormat(&f), 0);
      EqualizerPreset& s = e.settings;
      s.bandCount = 1;
      s.bandFrequency[0] = 1000;
      s.bandGain[0] = requested;
      s.bandQ[0] = q;
      s.blockMode = blockMode;
      s.cascade = cascade;
      e.dirtyFlags = kAllSwitches;
      const auto y = RunModule(e, x, 2);
      const double db = Decibels(SineAmplitude(y[1], 1000, 8192, 16384));
      const double expected = std::clamp(requested, -12.0f, 12.0f);
      const double tolerance = blockMode == 0 ? 0.001 : q < 10.0f ? 0.002 : 0.1;
      EXPECT_NEAR(db, expected, tolerance) << "block " << blockMode << " cascade " << cascade << " requested "
                                           << requested << " Q " << q;
    }
  }
}

TEST(Equalizer, SampleModeBandGainAtTheCentre) {
  ExpectCentreGains(0, 0);
  ExpectCentreGains(0, 2);
}

TEST(Equalizer, BlockModeBandGainAtTheCentre) {
  ExpectCentreGains(1, 0);
  ExpectCentreGains(1, 2);
}

int64_t AllocationsOfOneEqualizer() {
  const int64_t before = allocation_seam::Count();
  { Equalizer e; }
  return allocation_seam::Count() - before;
}

// A channel that could not allocate its buffers passes its own input on,
// not what the channel before it left in the scratch block.
TEST(Equalizer, FailedChannelPassesItsInputThrough) {
  const int64_t total = AllocationsOfOneEqualizer();
  // The presets and the scratch block, then per channel the channel object
  // and its arrays.
  const int64_t perChannel = (total - 2) / 8;
  ASSERT_EQ(total, 2 + 8 * perChannel);
  std::unique_ptr<Equalizer> e;
  {
    // Channel 0 whole, channel 1's object but none of its arrays, the
    // others whole.
    allocation_seam::Scope scope(2 + perChannel + 1, INT64_MAX, perChannel - 1);
    e = std::make_unique<Equalizer>();
  }
  EXPECT_EQ(e->constructionError, 0);
  EXPECT_EQ(e->channels[0]->constructionError, 0);
  EXPECT_EQ(e->channels[1]->constructionError, -1);
  WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(e->SetFormat(&f), 0);
  const std::vector<float> x = Noise(12 * kBlock);
  const auto y = RunModule(*e, x, 2);
  ExpectDelayed(y[0], WithBlockOffsets(x), kLatency);
  EXPECT_EQ(y[1], x);
}

TEST(Equalizer, FailedConstructionRefusesBlocks) {
  // The presets, the scratch block, then the first channel object.
  for (int64_t successes : {0, 1, 2}) {
    std::unique_ptr<Equalizer> e;
    {
      allocation_seam::Scope scope(successes);
      e = std::make_unique<Equalizer>();
    }
    EXPECT_EQ(e->constructionError, -1) << successes;
    std::vector<float> a(kBlock, 0.5f), b(kBlock, -1.0f);
    float* in[2] = {a.data(), a.data()};
    float* out[2] = {b.data(), b.data()};
    EXPECT_EQ(e->ProcessBlock(in, out), 0);
    EXPECT_EQ(a, std::vector<float>(kBlock, 0.5f));
    EXPECT_EQ(b, std::vector<float>(kBlock, -1.0f));
  }
}

// A block size other than 256 would have the channels run past the block.
TEST(Equalizer, RefusesBlocksOfAnotherSize) {
  Equalizer e;
  e.SetBlockSize(128);
  std::vector<float> a(128, 0.5f);
  float* buf[2] = {a.data(), a.data()};
  EXPECT_EQ(e.ProcessBlock(buf, buf), 0);
  EXPECT_EQ(a, std::vector<float>(128, 0.5f));
}

// Processing allocates nothing, whatever the settings do between blocks:
// gains, shelves, band count, mode and form, a preset load, the switch.
TEST(Equalizer, ProcessingAllocatesNothing) {
  Equalizer e;
  WAVEFORMATEXTENSIBLE f = Format(8);
  ASSERT_EQ(e.SetFormat(&f), 0);
  std::vector<std::vector<float>> data(8, Noise(kBlock, 19));
  std::vector<float*> buf;
  for (auto& ch : data) buf.push_back(ch.data());
  e.ProcessInPlace(buf.data(), kBlock);
  const std::vector<std::function<void()>> changes = {
      [&] { e.settings.bandGain[2] = 9.0f, e.dirtyFlags |= Equalizer::UpdateBands; },
      [&] { e.settings.lowShelfOn = 1, e.settings.lowShelfGain = -6.0f, e.dirtyFlags |= Equalizer::UpdateLowShelfOn; },
      [&] { e.settings.highShelfOn = 1, e.dirtyFlags |= Equalizer::UpdateHighShelfOn; },
      [&] { e.settings.bandCount = 12, e.dirtyFlags |= Equalizer::UpdateBandCount; },
      [&] { e.settings.blockMode = 0, e.dirtyFlags |= Equalizer::UpdateBlockMode; },
      [&] { e.settings.cascade = 2, e.dirtyFlags |= Equalizer::UpdateCascade; },
      [&] { e.settings.blockMode = 1, e.dirtyFlags |= Equalizer::UpdateBlockMode; },
      [&] { e.dirtyFlags |= Equalizer::UpdatePreset; },
      [&] { e.SetEnabled(0); },
  };
  for (size_t k = 0; k < changes.size(); ++k) {
    changes[k]();
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
                e.ProcessInPlace(buf.data(), kBlock);
                e.ProcessInPlace(buf.data(), 100);  // the queues, made at the first such call
                e.ProcessInPlace(buf.data(), kBlock);
              }),
              k == 0 ? 16 : 0)
        << "change " << k;
  }
}

TEST(Equalizer, HandleMakerAdoptsANewEqualizer) {
  EqualizerHandle handle;
  Equalizer* e = MakeEqualizerHandle(handle);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(handle.Get(), e);
  WAVEFORMATEXTENSIBLE f = Format(2);
  EXPECT_EQ(handle.SetFormat(&f), 0);
  const std::vector<float> x = Noise(8 * kBlock);
  std::vector<float> a = x, b = x;
  float* buf[2] = {a.data(), b.data()};
  EXPECT_EQ(handle.ProcessInPlace(buf, int32_t(x.size())), int32_t(x.size()));
  ExpectDelayed(a, WithBlockOffsets(x), kLatency);
}

}  // namespace
