// Renders the sweep of render_sweep.h through the module at MODULE, loaded
// as a host loads it, and writes one digest line per case to FILE:
// write_render_sweep_digests MODULE FILE.
#include <cstdio>
#include <fstream>
#include <string>

#include "effectlib/kzorvosurr/tests/render_sweep.h"
#include "tools/render/effect_module.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MODULE FILE\n", argv[0]);
    return 2;
  }
  std::string error;
  const std::unique_ptr<EffectModule> module = EffectModule::Load(argv[1], error);
  if (module == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string text;
  const std::vector<render_sweep::SweepCase> cases = render_sweep::SweepCases();
  for (const render_sweep::SweepCase& c : cases) {
    ISurroundEffect* effect = module->CreateEffect(error);
    if (effect == nullptr) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    uint64_t digest = 0;
    const bool rendered = render_sweep::RenderDigest(*effect, c, digest, error);
    effect->Release();
    if (!rendered) {
      std::fprintf(stderr, "%s: %s\n", c.name.c_str(), error.c_str());
      return 1;
    }
    text += render_sweep::DigestLine(digest, c.name) + '\n';
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << text;
  if (!file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu cases\n", argv[2], cases.size());
  return 0;
}
