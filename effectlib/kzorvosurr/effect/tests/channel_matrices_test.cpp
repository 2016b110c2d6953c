/*
 * Folds multichannel audio down to stereo and spreads stereo or quad up to six channels, then
 * compares the results bit for bit. Both functions under test work in place on an array of channel
 * pointers, so a test fills eight planar channels, keeps a copy, makes the call, and checks the
 * written channels against arithmetic on the copy and the others against the copy itself.
 * Comparing bit patterns instead of values also catches a changed order of operations or a zero of
 * the wrong sign.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/effect/channel_matrices.h"
#include "effectlib/kzorvosurr/platform/com_types.h"

namespace {

// Eight planar channels of random samples, with their pointers.
struct Channels {
  // There are eight channels whatever count a test passes, so a write to a channel outside that
  // count lands in memory that can be compared. The same seed and length give the same samples
  // again.
  explicit Channels(uint32_t frames, uint32_t seed = 1) : data(8, std::vector<float>(frames)) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int c = 0; c < 8; ++c) {
      for (float& x : data[c]) x = sample(random);
      pointers[c] = data[c].data();
    }
  }
  // Channel c at 1 and every other at 0, in one frame.
  static Channels Impulse(int c) {
    Channels ch(1);
    for (auto& channel : ch.data) channel[0] = 0.0f;
    ch.data[c][0] = 1.0f;
    return ch;
  }
  // The pointers must be rebuilt here. A memberwise copy would leave them aimed at the other
  // object's samples, and a call through them would change the wrong buffers.
  Channels(const Channels& other) : data(other.data) {
    for (int c = 0; c < 8; ++c) pointers[c] = data[c].data();
  }
  bool SameBits(const Channels& other, int channel) const {
    // The length is taken from this object, so both must have been made with the same frame count.
    // memcmp tells -0 from +0, which a float comparison would not.
    return std::memcmp(data[channel].data(), other.data[channel].data(),
                       data[channel].size() * sizeof(float)) == 0;
  }
  bool SameBits(const Channels& other) const {
    for (int c = 0; c < 8; ++c) {
      if (!SameBits(other, c)) return false;
    }
    return true;
  }
  float* const* get() { return pointers; }

  std::vector<std::vector<float>> data;
  // These point into data and hold only as long as none of its vectors is resized.
  float* pointers[8];
};

uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

// The gains as the mixes state them, in decimal.
constexpr float kCentre = 0.707f;
constexpr float kNear = 0.871f;
constexpr float kFar = 0.49f;

TEST(ChannelMatrices, DecimalGainsAreTheStatedSinglePrecisionValues) {
  // The literals are pinned because the mixes use rounded decimals, not exact roots: 0.707f is
  // 0x3F34FDF4 while the square root of 0.5 is 0x3F3504F3. Swapping one for the other would break
  // the bit-exact tests below.
  EXPECT_EQ(Bits(kCentre), 0x3F34FDF4u);
  EXPECT_EQ(Bits(kNear), 0x3F5EF9DBu);
  EXPECT_EQ(Bits(kFar), 0x3EFAE148u);
  EXPECT_EQ(Bits(static_cast<float>(std::sqrt(5.0 / 14.0))), 0x3F18FD40u);
  EXPECT_EQ(Bits(static_cast<float>(std::sqrt(2.0 / 7.0))), 0x3F08D677u);
  EXPECT_EQ(Bits(static_cast<float>(std::sqrt(0.5))), 0x3F3504F3u);
}

TEST(DownmixToStereo, LeavesOtherCountsAndEmptyBuffersAlone) {
  for (uint32_t count : {0u, 1u, 2u, 3u, 5u, 7u, 9u, 255u, 0xFFFFFFFFu}) {
    for (bool plain : {false, true}) {
      Channels ch(16);
      const Channels before = ch;
      DownmixToStereo(ch.get(), count, 2, 16, plain);
      EXPECT_TRUE(ch.SameBits(before)) << count;
    }
  }
  // The counts that do get folded must still write nothing when there are zero frames.
  for (uint32_t count : {4u, 6u, 8u}) {
    Channels ch(16);
    const Channels before = ch;
    DownmixToStereo(ch.get(), count, 2, 0, false);
    EXPECT_TRUE(ch.SameBits(before)) << count;
  }
}

// Each input channel alone: the weights it gets on left and right.
TEST(DownmixToStereo, WeighsEachChannelAsTheMixStates) {
  struct Case {
    uint32_t count;
    bool plain;
    int channel;
    float left;
    float right;
  };
  const float halfNear = kNear * 0.5f;
  const float halfFar = kFar * 0.5f;
  // Channels past the centre pair enter the left side negated and the right side positive. With
  // eight channels, 4 and 6 share one weight and 5 and 7 the other, each halved: 0.871 becomes
  // 0.4355. The zeros are compared as bits too, so a silent side must come out as +0.
  const Case cases[] = {
      {6, false, 0, 1, 0},         {6, false, 1, 0, 1},
      {6, false, 2, kCentre, kCentre}, {6, false, 3, kCentre, kCentre},
      {6, false, 4, -kNear, kFar}, {6, false, 5, -kFar, kNear},
      {6, true, 2, kCentre, kCentre}, {6, true, 4, -1, 0},
      {6, true, 5, 0, 1},
      {8, false, 0, 1, 0},         {8, false, 1, 0, 1},
      {8, false, 2, kCentre, kCentre}, {8, false, 3, kCentre, kCentre},
      {8, false, 4, -halfNear, halfFar}, {8, false, 6, -halfNear, halfFar},
      {8, false, 5, -halfFar, halfNear}, {8, false, 7, -halfFar, halfNear},
      {8, true, 6, -0.5f, 0},      {8, true, 4, -0.5f, 0},
      {8, true, 7, 0, 0.5f},       {8, true, 5, 0, 0.5f},
      {4, false, 0, 1, 0},         {4, false, 1, 0, 1},
      {4, false, 2, -kNear, kFar}, {4, false, 3, -kFar, kNear},
      {4, true, 2, -1, 0},         {4, true, 3, 0, 1},
  };
  for (const Case& c : cases) {
    // With one channel at 1 and the rest at 0, the products are exact and the other terms vanish,
    // so the output is the weight itself.
    Channels ch = Channels::Impulse(c.channel);
    const Channels before = ch;
    DownmixToStereo(ch.get(), c.count, 2, 1, c.plain);
    EXPECT_EQ(Bits(ch.data[0][0]), Bits(c.left)) << c.count << " " << c.plain << " " << c.channel;
    EXPECT_EQ(Bits(ch.data[1][0]), Bits(c.right)) << c.count << " " << c.plain << " " << c.channel;
    for (int k = 2; k < 8; ++k) EXPECT_TRUE(ch.SameBits(before, k)) << k;
  }
}

// The fold of mixed signals, bit for bit: each sum in the order the mix
// writes it, in single precision.
TEST(DownmixToStereo, IsBitExactOnMixedSignals) {
  // 257 is one more than a power of two, so frames left over after whole blocks of 2, 4, 8 or more
  // are compared as well.
  constexpr uint32_t kFrames = 257;
  for (bool plain : {false, true}) {
    // The plain mix is the same formula with the near gain at 1 and the far gain at 0, so one set
    // of expressions covers both modes.
    const float a = plain ? 1.0f : kNear;
    const float b = plain ? 0.0f : kFar;
    Channels six(kFrames, 6);
    const Channels in6 = six;
    DownmixToStereo(six.get(), 6, 2, kFrames, plain);
    Channels eight(kFrames, 8);
    const Channels in8 = eight;
    DownmixToStereo(eight.get(), 8, 2, kFrames, plain);
    Channels four(kFrames, 4);
    const Channels in4 = four;
    DownmixToStereo(four.get(), 4, 2, kFrames, plain);
    for (uint32_t i = 0; i < kFrames; ++i) {
      auto x = [i](const Channels& c, int k) { return c.data[k][i]; };
      // Each operation rounds, so the grouping is part of the expected result. Swapping the two
      // operands of one addition keeps the bits, but moving a bracket can change the last one.
      const float l6 = (((x(in6, 3) + x(in6, 2)) * kCentre) - a * x(in6, 4) - b * x(in6, 5)) + x(in6, 0);
      const float r6 = (((x(in6, 3) + x(in6, 2)) * kCentre) + b * x(in6, 4) + a * x(in6, 5)) + x(in6, 1);
      const float ha = a * 0.5f;
      const float hb = b * 0.5f;
      const float l8 = (((x(in8, 2) + x(in8, 3)) * kCentre) - ha * (x(in8, 6) + x(in8, 4)) -
                        hb * (x(in8, 7) + x(in8, 5))) + x(in8, 0);
      const float r8 = ((hb * (x(in8, 6) + x(in8, 4)) + (x(in8, 2) + x(in8, 3)) * kCentre) +
                        ha * (x(in8, 7) + x(in8, 5))) + x(in8, 1);
      const float l4 = x(in4, 0) - (b * x(in4, 3) + a * x(in4, 2));
      const float r4 = (a * x(in4, 3) + b * x(in4, 2)) + x(in4, 1);
      ASSERT_EQ(Bits(six.data[0][i]), Bits(l6)) << i;
      ASSERT_EQ(Bits(six.data[1][i]), Bits(r6)) << i;
      ASSERT_EQ(Bits(eight.data[0][i]), Bits(l8)) << i;
      ASSERT_EQ(Bits(eight.data[1][i]), Bits(r8)) << i;
      ASSERT_EQ(Bits(four.data[0][i]), Bits(l4)) << i;
      ASSERT_EQ(Bits(four.data[1][i]), Bits(r4)) << i;
    }
    // Only channels 0 and 1 receive output; the folded inputs must survive the call.
    for (int k = 2; k < 8; ++k) {
      EXPECT_TRUE(six.SameBits(in6, k));
      EXPECT_TRUE(eight.SameBits(in8, k));
      EXPECT_TRUE(four.SameBits(in4, k));
    }
  }
}

TEST(UpmixStereoToSurround, SpreadsUnitStereo) {
  Channels ch(3);
  for (int c = 0; c < 2; ++c) std::fill(ch.data[c].begin(), ch.data[c].end(), 1.0f);
  const Channels before = ch;
  EXPECT_EQ(UpmixStereoToSurround(ch.get(), 2, 6, 3), 0);
  const float kf = static_cast<float>(std::sqrt(5.0 / 14.0));
  const float kc = static_cast<float>(std::sqrt(2.0 / 7.0));
  const float ks = static_cast<float>(std::sqrt(0.5));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Bits(ch.data[0][i]), Bits(kf));
    EXPECT_EQ(Bits(ch.data[1][i]), Bits(kf));
    // The centre takes the sum of left and right before scaling, so two channels at 1 give 2 * kc.
    EXPECT_EQ(Bits(ch.data[2][i]), Bits(2.0f * kc));
    EXPECT_EQ(Bits(ch.data[4][i]), Bits(ks));
    EXPECT_EQ(Bits(ch.data[5][i]), Bits(ks));
  }
  // Channel 3 is not written for stereo input and still holds its random samples. A caller that
  // wants it silent has to clear it beforehand.
  for (int k : {3, 6, 7}) EXPECT_TRUE(ch.SameBits(before, k)) << k;
}

TEST(UpmixStereoToSurround, IsBitExactOnStereoAndQuad) {
  constexpr uint32_t kFrames = 130;
  const float kf = std::bit_cast<float>(0x3F18FD40u);
  const float kc = std::bit_cast<float>(0x3F08D677u);
  const float ks = std::bit_cast<float>(0x3F3504F3u);

  Channels stereo(kFrames, 2);
  const Channels in2 = stereo;
  EXPECT_EQ(UpmixStereoToSurround(stereo.get(), 2, 6, kFrames), 0);
  Channels quad(kFrames, 4);
  const Channels in4 = quad;
  EXPECT_EQ(UpmixStereoToSurround(quad.get(), 4, 6, kFrames), 0);
  for (uint32_t i = 0; i < kFrames; ++i) {
    const float l = in2.data[0][i];
    const float r = in2.data[1][i];
    ASSERT_EQ(Bits(stereo.data[0][i]), Bits(l * kf));
    ASSERT_EQ(Bits(stereo.data[1][i]), Bits(r * kf));
    ASSERT_EQ(Bits(stereo.data[2][i]), Bits((r + l) * kc));
    ASSERT_EQ(Bits(stereo.data[4][i]), Bits(l * ks));
    ASSERT_EQ(Bits(stereo.data[5][i]), Bits(r * ks));
    // Quad input arrives with its second pair in channels 2 and 3, the very places the centre and
    // the silent channel go. That pair has to be moved to 4 and 5 before 2 and 3 are overwritten.
    ASSERT_EQ(Bits(quad.data[2][i]), Bits((in4.data[1][i] + in4.data[0][i]) * kc));
    ASSERT_EQ(Bits(quad.data[3][i]), 0u);
    ASSERT_EQ(Bits(quad.data[4][i]), Bits(in4.data[2][i]));
    ASSERT_EQ(Bits(quad.data[5][i]), Bits(in4.data[3][i]));
  }
  for (int k : {3, 6, 7}) EXPECT_TRUE(stereo.SameBits(in2, k)) << k;
  // Unlike stereo, quad keeps its front pair unscaled.
  for (int k : {0, 1, 6, 7}) EXPECT_TRUE(quad.SameBits(in4, k)) << k;
}

TEST(UpmixStereoToSurround, RefusesOtherCountsTouchingNothing) {
  struct Case {
    uint32_t count;
    int32_t result;
  };
  // Below six, the counts other than 2 and 4 are errors. From six upwards the result is 1, which
  // is not negative and so still counts as success for an HRESULT, though nothing is done.
  const Case cases[] = {{0, E_INVALIDARG}, {1, E_INVALIDARG}, {3, E_INVALIDARG},
                        {5, E_INVALIDARG}, {6, 1},            {7, 1},
                        {8, 1},            {0xFFFFFFFFu, 1}};
  for (const Case& c : cases) {
    Channels ch(8);
    const Channels before = ch;
    EXPECT_EQ(UpmixStereoToSurround(ch.get(), c.count, 6, 8), c.result) << c.count;
    EXPECT_TRUE(ch.SameBits(before)) << c.count;
  }
  for (uint32_t count : {2u, 4u}) {
    Channels ch(8);
    const Channels before = ch;
    EXPECT_EQ(UpmixStereoToSurround(ch.get(), count, 6, 0), 0);
    EXPECT_TRUE(ch.SameBits(before)) << count;
  }
}

}  // namespace
