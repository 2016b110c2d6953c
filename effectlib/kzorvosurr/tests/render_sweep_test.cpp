// The module of this build, loaded as a host loads it, renders every case of
// the sweep with the committed digest: not one output bit of any format or
// setting moves unless the digests are written afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "effectlib/kzorvosurr/tests/render_sweep.h"
#include "tools/render/effect_module.h"

namespace {

TEST(RenderSweep, EveryFormatAndSettingRendersItsCommittedDigest) {
  std::ifstream file(KZORVOSURR_SWEEP_DIGESTS);
  ASSERT_TRUE(file) << "cannot read " << KZORVOSURR_SWEEP_DIGESTS;
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::pair<std::string, uint64_t>> lines;
  std::string error;
  ASSERT_TRUE(render_sweep::ParseDigests(text.str(), lines, error)) << error;
  const std::map<std::string, uint64_t> committed(lines.begin(), lines.end());

  const std::unique_ptr<EffectModule> module = EffectModule::Load(KZORVOSURR_MODULE_FILE, error);
  ASSERT_NE(module, nullptr) << error;
  const std::vector<render_sweep::SweepCase> cases = render_sweep::SweepCases();
  EXPECT_EQ(committed.size(), cases.size()) << "the committed digests are of another sweep";
  for (const render_sweep::SweepCase& c : cases) {
    ISurroundEffect* effect = module->CreateEffect(error);
    ASSERT_NE(effect, nullptr) << error;
    uint64_t digest = 0;
    const bool rendered = render_sweep::RenderDigest(*effect, c, digest, error);
    effect->Release();
    ASSERT_TRUE(rendered) << c.name << ": " << error;
    const auto found = committed.find(c.name);
    if (found == committed.end()) {
      ADD_FAILURE() << c.name << ": no committed digest";
    } else if (found->second != digest) {
      ADD_FAILURE() << c.name << ": rendered " << render_sweep::DigestLine(digest, "") << "differs";
    }
  }
}

}  // namespace
