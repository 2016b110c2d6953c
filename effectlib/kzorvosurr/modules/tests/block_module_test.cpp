/*
 * Feeds numbered samples through a module that copies its input, and checks which path a call
 * takes and how late the samples come out. Calls of whole blocks go straight to ProcessBlock
 * without delay; the first other length starts queues, which then carry later calls too, until
 * SetFormat or a new block size resets them. IdentityBlocks counts the blocks, while Stream keeps
 * the running frame number and gathers the output. A fresh Stream is needed after each reset,
 * because the expected values are worked out from its own frame index.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effectlib/kzorvosurr/modules/planar_block_module.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

// Passes each block through unchanged (or refuses it) and counts the calls.
class IdentityBlocks : public PlanarBlockModule {
 public:
  explicit IdentityBlocks(int32_t block) { SetBlockSize(block); }
  int32_t ProcessBlock(ChannelArray in, ChannelArray out) override {
    ++blocks;
    // Zero reports a refused block. Nothing is written to out here, so any silence the tests see
    // must come from the module around it.
    if (refuse) return 0;
    for (int32_t c = 0; c < outputFormat.Format.nChannels; ++c) {
      for (int32_t i = 0; i < blockSize; ++i) out[c][i] = in[c][i] * gain;
    }
    return blockSize;
  }
  int32_t Update() override { return updates++; }

  int32_t blocks = 0;
  // A start other than 0 makes the result recognisable as this Update's own: the first two calls
  // return 5 and 6.
  int32_t updates = 5;
  bool refuse = false;
  float gain = 1.0f;
};

WAVEFORMATEXTENSIBLE Format(uint16_t channels) {
  WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  f.Format.nChannels = channels;
  return f;
}

// A stream of frames fed in chunks; channel c carries c * 1e6 + frame + 1.
struct Stream {
  explicit Stream(int32_t channels) : channels(channels) {}
  // The 1 keeps frame 0 of channel 0 apart from silence. With six channels the values stay near
  // 5e6, below 2^24, where a float still holds every integer exactly, so the outputs can be
  // compared without a tolerance.
  float Sample(int32_t c, int64_t frame) const { return float(c) * 1e6f + float(frame + 1); }

  // Runs one chunk through the module and appends its output.
  void Feed(BlockModule& m, int32_t n, bool inPlace) {
    std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(n)));
    // The samples are zero or positive, so a -1 left in the output shows a frame that the module
    // did not write.
    std::vector<std::vector<float>> out(size_t(channels), std::vector<float>(size_t(n), -1.0f));
    std::vector<float*> inPtr, outPtr;
    for (int32_t c = 0; c < channels; ++c) {
      for (int32_t i = 0; i < n; ++i) in[size_t(c)][size_t(i)] = Sample(c, fed + i);
      inPtr.push_back(in[size_t(c)].data());
      outPtr.push_back(out[size_t(c)].data());
    }
    const int32_t r = inPlace ? m.ProcessInPlace(inPtr.data(), n)
                              : m.Process(inPtr.data(), outPtr.data(), n);
    EXPECT_EQ(r, n);
    for (int32_t c = 0; c < channels; ++c) {
      const auto& got = inPlace ? in[size_t(c)] : out[size_t(c)];
      outputs[size_t(c)].insert(outputs[size_t(c)].end(), got.begin(), got.end());
    }
    fed += n;
  }

  // Output frame k equals input frame k - delay (zeros before the start).
  void ExpectDelayed(int32_t delay) const {
    for (int32_t c = 0; c < channels; ++c) {
      for (int64_t k = 0; k < fed; ++k) {
        // With a delay of 511, frames 0 to 510 must be zero and frame 511 of channel 2 must be
        // 2000001, the first sample of that channel.
        const float expect = k < delay ? 0.0f : Sample(c, k - delay);
        ASSERT_EQ(outputs[size_t(c)][size_t(k)], expect) << "channel " << c << " frame " << k;
      }
    }
  }

  int32_t channels;
  int64_t fed = 0;
  // One list per channel, so a Stream can have at most eight channels.
  std::vector<std::vector<float>> outputs = std::vector<std::vector<float>>(8);
};

// The standard forms go through the virtual table to the subclass's own
// block and Update.
TEST(BlockModule, StandardFormsReachTheBlockAndTheUpdate) {
  IdentityBlocks m(4);
  const WAVEFORMATEXTENSIBLE f = Format(1);
  ASSERT_EQ(m.SetFormat(&f), 0);
  m.gain = 2.0f;
  float a[4] = {1, 2, 3, 4};
  float* buf[1] = {a};
  EXPECT_EQ(m.ProcessBlockInPlace(buf), 4);
  EXPECT_EQ(m.blocks, 1);
  EXPECT_EQ(a[3], 8.0f);
  EXPECT_EQ(m.UpdateTree(), 5);
  EXPECT_EQ(m.UpdateTree(), 6);
}

TEST(BlockModule, WholeBlocksTakeDirectPathWithoutDelay) {
  for (bool inPlace : {false, true}) {
    IdentityBlocks m(512);
    const WAVEFORMATEXTENSIBLE f = Format(2);
    ASSERT_EQ(m.SetFormat(&f), 0);
    Stream s(2);
    for (int i = 0; i < 3; ++i) s.Feed(m, 1024, inPlace);
    // Three calls of 1024 make six blocks and this one the seventh. The empty call after it must
    // neither run a block nor start the queues.
    s.Feed(m, 512, inPlace);
    s.Feed(m, 0, inPlace);
    s.ExpectDelayed(0);
    EXPECT_EQ(m.blocks, 7);
    EXPECT_EQ(m.queuesActive, 0);
    for (float* q : m.inputQueues) EXPECT_EQ(q, nullptr);
    for (float* q : m.outputQueues) EXPECT_EQ(q, nullptr);
  }
}

// Any call length: output is input delayed by exactly B - 1, nothing lost or
// repeated, in place or not.
TEST(BlockModule, QueuesDelayByOneBlockLessOneFrame) {
  // The fixed seed gives the same lengths on every run. Lengths range from 0 to 1499, so some
  // calls can complete no block and others up to three.
  std::mt19937 rng(7);
  std::vector<int32_t> random;
  for (int i = 0; i < 40; ++i) random.push_back(int32_t(rng() % 1500));
  // A pattern must not open with a multiple of 512: that call would take the direct path
  // undelayed, and the delay of 511 would not hold from frame 0.
  const std::vector<std::vector<int32_t>> patterns = {
      {1, 1, 1, 1, 1},     {7, 7, 7, 7},      {300, 300, 300, 300}, {480, 1024, 480, 480, 512},
      {511, 511, 511},     {513, 513, 513},   {1000, 1000, 1000},   random};
  for (bool inPlace : {false, true}) {
    for (const auto& pattern : patterns) {
      IdentityBlocks m(512);
      const WAVEFORMATEXTENSIBLE f = Format(6);
      ASSERT_EQ(m.SetFormat(&f), 0);
      Stream s(6);
      for (int32_t n : pattern) s.Feed(m, n, inPlace);
      s.ExpectDelayed(511);
      EXPECT_EQ(m.blocks, int32_t((s.fed + 0) / 512)) << "every full block processed once";
      // The queues start with 511 zeros ready. Each frame taken in also takes one out, and a
      // finished block moves 512 from the input side to the output side, so the sum stays at B - 1
      // between calls.
      EXPECT_EQ(m.inputFill + m.outputAvailable, 511);
    }
  }
}

TEST(BlockModule, FirstShortCallStartsQueuesForGood) {
  IdentityBlocks m(512);
  const WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  Stream s(2);
  s.Feed(m, 480, false);
  EXPECT_EQ(m.queuesActive, 1);
  EXPECT_EQ(m.inputFill, 480);
  // 511 zeros were ready and 480 of them have been delivered, which leaves 31.
  EXPECT_EQ(m.outputAvailable, 31);
  // Both remaining calls are whole blocks, yet they must stay on the queues: going direct now
  // would overtake the 480 frames still waiting.
  s.Feed(m, 1024, false);
  s.Feed(m, 512, false);
  s.ExpectDelayed(511);
  EXPECT_EQ(m.queuesActive, 1);
}

TEST(BlockModule, SetFormatReturnsToDirectPathAndRestartsFromZeros) {
  IdentityBlocks m(512);
  const WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  Stream first(2);
  // 700 frames run one block and leave 188 in the input queue, which the next SetFormat has to
  // discard.
  first.Feed(m, 700, false);
  ASSERT_EQ(m.SetFormat(&f), 0);
  EXPECT_EQ(m.queuesActive, 0);
  Stream direct(2);
  direct.Feed(m, 512, false);
  direct.ExpectDelayed(0);
  Stream again(2);
  // No SetFormat comes between the two streams, so the queues start after direct calls have
  // already run and must still begin with 511 zeros.
  again.Feed(m, 100, false);
  again.Feed(m, 1000, false);
  again.ExpectDelayed(511);  // nothing of the old stream is heard
}

TEST(BlockModule, RefusedBlockGivesSilence) {
  // 512 takes the direct path with six blocks; 300 takes the queues, where 1800 frames make three.
  // Both exceed the two asked for below, which shows that the silence came from refused blocks and
  // not from a block that was never reached.
  for (int32_t n : {512, 300}) {
    IdentityBlocks m(512);
    const WAVEFORMATEXTENSIBLE f = Format(2);
    ASSERT_EQ(m.SetFormat(&f), 0);
    m.refuse = true;
    Stream s(2);
    for (int i = 0; i < 6; ++i) s.Feed(m, n, false);
    for (int c = 0; c < 2; ++c) {
      for (float v : s.outputs[size_t(c)]) ASSERT_EQ(v, 0.0f) << "call length " << n;
    }
    EXPECT_GT(m.blocks, 2);
  }
}

// Before a format is accepted, after one is refused, and after an
// allocation failure, Process returns 0 on both paths and leaves every
// buffer as it was.
TEST(BlockModule, UnusableModuleTouchesNothing) {
  auto expectUntouched = [](IdentityBlocks& m, const char* state) {
    // With a block of 4, 8 frames would go direct and 6 would need the queues, so both paths are
    // tried in each state.
    for (int32_t frames : {8, 6}) {
      std::vector<float> a(8, 3.0f), b(8, 4.0f), o(8, 9.0f), p(8, 9.0f);
      float* in[2] = {a.data(), b.data()};
      float* out[2] = {o.data(), p.data()};
      EXPECT_EQ(m.Process(in, out, frames), 0) << state << ", " << frames << " frames";
      EXPECT_EQ(m.ProcessInPlace(in, frames), 0) << state << ", " << frames << " frames";
      EXPECT_EQ(a, std::vector<float>(8, 3.0f)) << state;
      EXPECT_EQ(b, std::vector<float>(8, 4.0f)) << state;
      EXPECT_EQ(o, std::vector<float>(8, 9.0f)) << state;
      EXPECT_EQ(p, std::vector<float>(8, 9.0f)) << state;
      EXPECT_EQ(m.blocks, 0) << state;
    }
  };
  IdentityBlocks m(4);
  expectUntouched(m, "unformatted");
  const WAVEFORMATEXTENSIBLE refused = Format(9);
  ASSERT_EQ(m.SetFormat(&refused), -1);
  expectUntouched(m, "refused");
  const WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  // Set by hand after a good SetFormat, so the error alone must be enough to stop the module.
  m.constructionError = -1;
  expectUntouched(m, "construction error");
}

TEST(BlockModule, NegativeCountDoesNothing) {
  IdentityBlocks m(512);
  float a[4] = {1, 2, 3, 4};
  float* ch[2] = {a, a};
  EXPECT_EQ(m.Process(ch, ch, -5), 0);
  EXPECT_EQ(m.blocks, 0);
  EXPECT_EQ(m.queuesActive, 0);
}

TEST(BlockModule, FailedQueueAllocationStopsTheModule) {
  IdentityBlocks m(512);
  const WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  std::vector<float> a(512, 3.0f), b(512, 3.0f), o(512, 8.0f);
  float* in[2] = {a.data(), b.data()};
  float* out[2] = {o.data(), o.data()};
  {
    // The limit ends with this scope. The calls after it could allocate again, so their 0 comes
    // from the recorded error.
    allocation_seam::Scope failing(5);
    EXPECT_EQ(m.Process(in, out, 100), 0);
  }
  EXPECT_EQ(m.constructionError, -1);
  EXPECT_EQ(o[0], 8.0f) << "output untouched";
  EXPECT_EQ(m.Process(in, out, 100), 0) << "stays refused";
  EXPECT_EQ(m.Process(in, out, 512), 0) << "and so does the direct path";
  EXPECT_EQ(o[0], 8.0f);
}

TEST(BlockModule, NewBlockSizeAfterQueuesRebuildsThem) {
  IdentityBlocks m(64);
  const WAVEFORMATEXTENSIBLE f = Format(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  Stream s(2);
  s.Feed(m, 10, false);
  // A size of 0 is ignored and the queues stay as they are. The change to 256 drops them, and the
  // next short call builds new ones with a delay of 255, without another SetFormat.
  m.SetBlockSize(0);
  EXPECT_EQ(m.queueBlockSize, 64);
  m.SetBlockSize(256);
  EXPECT_EQ(m.queueBlockSize, 256);
  EXPECT_EQ(m.queuesActive, 0);
  Stream t(2);
  for (int i = 0; i < 10; ++i) t.Feed(m, 100, false);
  t.ExpectDelayed(255);
}

}  // namespace
