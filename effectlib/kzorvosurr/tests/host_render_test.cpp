// The module of this build, loaded as a host loads it, renders the committed
// fixture bit for bit: the fixture is this platform's output, so any change
// of the rendering fails here until the fixture is regenerated. (The Windows
// host's tests check the Windows module against the same file.)
#include <gtest/gtest.h>

#include <string>

#include "effectlib/kzorvosurr/tests/host_render_check.h"
#include "tools/render/effect_module.h"

namespace {

TEST(HostRender, TheLoadedModuleRendersTheFixture) {
  std::string error;
  const std::unique_ptr<EffectModule> module = EffectModule::Load(KZORVOSURR_MODULE_FILE, error);
  ASSERT_NE(module, nullptr) << error;
  const auto make = [&] {
    ISurroundEffect* effect = module->CreateEffect(error);
    EXPECT_NE(effect, nullptr) << error;
    return effect;
  };
  host_render::ExpectRendersTheFixture(make, 0.0);
}

}  // namespace
