/*
 * Decodes the committed fixture, renders each case through an object of its own and compares the
 * two outputs, after checking that fixture and case list agree in count and, position by position,
 * in name.
 */
#include "effectlib/kzorvosurr/tests/host_render_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/tests/host_render_fixture.h"

namespace host_render {

void ExpectRendersTheFixture(const std::function<ISurroundEffect*()>& make, double tolerance) {
  std::vector<CaseOutput> fixture;
  std::string error;
  ASSERT_TRUE(DecodeFixture(CommittedFixture(), fixture, error)) << error;
  const std::span<const RenderCase> cases = RenderCases();
  ASSERT_EQ(fixture.size(), cases.size()) << "the fixture is not that of these cases: regenerate it";
  for (size_t i = 0; i < cases.size(); ++i) {
    const RenderCase& c = cases[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(fixture[i].name, c.name) << "the fixture is not that of these cases: regenerate it";
    // Silence would compare equal to a module that renders nothing.
    float peak = 0.0f;
    for (const auto& channel : fixture[i].output) {
      // A NaN or infinite sample becomes INFINITY because std::max would pass over a NaN; the
      // check below then rejects the fixture.
      for (float x : channel) peak = std::max(peak, std::isfinite(x) ? std::fabs(x) : INFINITY);
    }
    EXPECT_TRUE(peak > 0.01f && std::isfinite(peak)) << "fixture peak " << peak;
    ISurroundEffect* effect = make();
    ASSERT_NE(effect, nullptr);
    Planar output;
    const bool rendered = RenderCaseOutput(*effect, c, output, error);
    // Released before the assertion, which would otherwise return with the object still held.
    effect->Release();
    ASSERT_TRUE(rendered) << error;
    const Difference d = Compare(output, fixture[i].output);
    const std::string where = std::to_string(d.samples) + " samples differ, the first at channel " +
                              std::to_string(d.channel) + " frame " + std::to_string(d.frame);
    if (tolerance == 0.0) {
      EXPECT_EQ(d.samples, 0) << where << ", by up to " << d.largest;
    } else {
      // The bound scales with the case's loudness: a tolerance of 0.001 and a peak of 0.5 allow
      // 0.0005 per sample.
      EXPECT_LE(d.largest, tolerance * peak) << where << "; the fixture's peak is " << peak;
    }
  }
}

}  // namespace host_render
