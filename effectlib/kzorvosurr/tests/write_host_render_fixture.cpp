// Renders the cases of host_render_cases.h through the module at MODULE,
// loaded as a host loads it, and writes their outputs as the fixture FILE:
// write_host_render_fixture MODULE FILE.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/tests/host_render_fixture.h"
#include "tools/render/effect_module.h"

// Exit codes are 2 for a wrong argument count and 1 for any later failure. The output file is
// opened only after every case has rendered, so a failing case leaves an existing fixture as it
// was.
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
  std::vector<host_render::CaseOutput> outputs;
  for (const host_render::RenderCase& c : host_render::RenderCases()) {
    // Each case asks for its own effect and gives it back before the next one starts.
    ISurroundEffect* effect = module->CreateEffect(error);
    if (effect == nullptr) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    host_render::CaseOutput output{c.name, {}};
    // The result is held so that the effect is released on both paths, before a failure returns.
    const bool rendered = host_render::RenderCaseOutput(*effect, c, output.output, error);
    effect->Release();
    if (!rendered) {
      std::fprintf(stderr, "%s: %s\n", c.name, error.c_str());
      return 1;
    }
    outputs.push_back(std::move(output));
  }
  const std::vector<uint8_t> bytes = host_render::EncodeFixture(outputs);
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Stream errors persist, so this one test covers a failed open, a short write and a failed
  // flush.
  if (!file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu cases, %zu bytes\n", argv[2], outputs.size(), bytes.size());
  return 0;
}
