// The built-in head sets and tails through the convolver: what a listener
// should hear of each loudspeaker, and what the tables' shared parts and
// unread samples mean for the rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

namespace {

using namespace convolver_harness;

constexpr int32_t kBlock = 512;
constexpr int32_t kAt = kBlock;  // the impulse opens the second block
constexpr int32_t kFrames = kAt + 4096 + kBlock;
constexpr int32_t kDirect = 256;  // frames of the direct sound, before most reflections

// 5.1 channel indices.
constexpr int32_t kFrontLeft = 0, kFrontRight = 1, kCentre = 2, kBackLeft = 4;

HeadResponses HeadsOf(const HeadResponseSet& s) {
  return {{s.table[0], s.table[1], s.table[2], s.table[3], s.table[4]}};
}

TailResponses TailsOf(const TailResponsePair& p) { return {{p.left, p.right}}; }

Planar RenderBuiltIn(int32_t family, int32_t variant, const Planar& input) {
  SurroundConvolver convolver;
  Prepare(convolver, 6, HeadsOf(HeadResponseSets[family][variant]), TailsOf(TailResponsePairs[family]));
  return Render(convolver, input, kBlock);
}

double Energy(const std::vector<float>& x, int32_t from, int32_t count) {
  double e = 0.0;
  for (int32_t i = from; i < from + count; ++i) e += double(x[size_t(i)]) * x[size_t(i)];
  return e;
}

// First frame from the impulse on at which the output reaches a fifth of its
// own peak: the arrival of the direct sound.
int32_t Arrival(const std::vector<float>& x) {
  float peak = 0.0f;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  for (int32_t i = kAt; i < kFrames; ++i) {
    if (std::fabs(x[size_t(i)]) >= 0.2f * peak) return i - kAt;
  }
  return kFrames;
}

// Level difference left over right in dB over the direct sound.
double LevelDifference(const Planar& out) {
  return 10.0 * std::log10(Energy(out[0], kAt, kDirect) / Energy(out[1], kAt, kDirect));
}

class BuiltInSet : public testing::TestWithParam<int32_t> {};

TEST_P(BuiltInSet, EachLoudspeakerIsHeardFromItsSide) {
  const int32_t family = GetParam() / HeadVariantCount, variant = GetParam() % HeadVariantCount;
  const Planar left = RenderBuiltIn(family, variant, Impulse(6, kFrontLeft, kFrames, kAt));
  const Planar right = RenderBuiltIn(family, variant, Impulse(6, kFrontRight, kFrames, kAt));
  const Planar centre = RenderBuiltIn(family, variant, Impulse(6, kCentre, kFrames, kAt));
  const Planar surround = RenderBuiltIn(family, variant, Impulse(6, kBackLeft, kFrames, kAt));
  ASSERT_EQ(left.size(), 2u);

  // Front left: earlier and louder on the left; front right the mirror image.
  EXPECT_LT(Arrival(left[0]), Arrival(left[1]));
  EXPECT_GT(LevelDifference(left), 3.0);
  EXPECT_LT(Arrival(right[1]), Arrival(right[0]));
  EXPECT_LT(LevelDifference(right), -3.0);
  for (int32_t i = kAt; i < kAt + 1024; ++i) {
    ASSERT_NEAR(right[0][size_t(i)], left[1][size_t(i)], 1e-6f) << i;
    ASSERT_NEAR(right[1][size_t(i)], left[0][size_t(i)], 1e-6f) << i;
  }

  // Centre: the same on both sides over the heads; the tails differ in
  // detail but not in level.
  for (int32_t i = 0; i < kAt + 1024; ++i) ASSERT_EQ(centre[0][size_t(i)], centre[1][size_t(i)]) << i;
  EXPECT_NEAR(10.0 * std::log10(Energy(centre[0], kAt, 4096) / Energy(centre[1], kAt, 4096)), 0.0, 0.5);

  // The surround loudspeaker stands further to the side than the front one.
  EXPECT_GT(LevelDifference(surround), LevelDifference(left) + 2.0);
  EXPECT_LT(Arrival(surround[0]), Arrival(surround[1]));
}

INSTANTIATE_TEST_SUITE_P(AllTwelve, BuiltInSet, testing::Range(0, HeadFamilyCount * HeadVariantCount),
                         [](const testing::TestParamInfo<int32_t>& i) {
                           return "family" + std::to_string(i.param / 4) + "_variant" + std::to_string(i.param % 4);
                         });

TEST(BuiltInSets, VariantsRenderCentreAndSurroundAlikeAndFrontDifferently) {
  Planar rear = RandomStream(6, 8 * kBlock, 5);
  Planar front = rear;
  for (int32_t c : {0, 1, 3}) std::fill(rear[size_t(c)].begin(), rear[size_t(c)].end(), 0.0f);
  for (int32_t c : {2, 4, 5}) std::fill(front[size_t(c)].begin(), front[size_t(c)].end(), 0.0f);
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    const Planar rearExpect = RenderBuiltIn(t, 0, rear);
    const Planar frontFirst = RenderBuiltIn(t, 0, front);
    for (int32_t v = 1; v < HeadVariantCount; ++v) {
      EXPECT_EQ(RenderBuiltIn(t, v, rear), rearExpect) << "family " << t << " variant " << v;
      EXPECT_NE(RenderBuiltIn(t, v, front), frontFirst) << "family " << t << " variant " << v;
    }
  }
}

// Family 0 stores 7168 tail samples per side: what lies beyond sample 3071
// is never heard.
TEST(BuiltInSets, FamilyZeroTailsAreReadUpToSample3071) {
  std::vector<float> left(TailResponsesFamily0[0], TailResponsesFamily0[0] + TailFamily0Length);
  std::vector<float> right(TailResponsesFamily0[1], TailResponsesFamily0[1] + TailFamily0Length);
  for (int32_t i = TailReadLength; i < TailFamily0Length; ++i) left[size_t(i)] = right[size_t(i)] = 1e3f;
  const Planar input = RandomStream(6, 12 * kBlock, 8);
  SurroundConvolver builtIn, altered;
  Prepare(builtIn, 6, HeadsOf(HeadResponseSets[0][2]), TailsOf(TailResponsePairs[0]));
  Prepare(altered, 6, HeadsOf(HeadResponseSets[0][2]), {{left.data(), right.data()}});
  EXPECT_EQ(Render(builtIn, input, kBlock), Render(altered, input, kBlock));
}

}  // namespace
