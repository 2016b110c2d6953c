// kzorvosurr-render: renders a sound file (or the generated test signal)
// through the effect module, as an audio host would; see RenderUsage.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/render/effect_module.h"
#include "tools/render/render_options.h"
#include "tools/render/sound_file.h"
#include "tools/render/stream_renderer.h"
#include "tools/render/test_signal.h"

namespace {

// Inputs longer than this get a progress line.
constexpr double kProgressSeconds = 20.0;

// The exit status of a render of a truncated input (see RenderUsage).
constexpr int kTruncatedInput = 3;

// The result 1 marks a run that failed; main returns 2 for a command line it cannot parse, so a
// script can tell the two apart.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kzorvosurr-render: %s\n", message.c_str());
  return 1;
}

// By device and inode, so links and other spellings of a path count too;
// false when either does not exist.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// Layout and rate are checked here, before the module is loaded or the output created, so an
// unsuitable file costs nothing and gets a message that says what would fit. The test signal skips
// these checks.
std::unique_ptr<AudioSource> OpenSource(const RenderOptions& options, std::string& error) {
  if (options.testSignal) return std::make_unique<TestSignal>();
  std::unique_ptr<AudioSource> source = SoundFileReader::Open(options.input, error);
  if (source == nullptr) return nullptr;
  const int32_t c = source->Channels();
  if (c != 2 && c != 6 && c != 8) {
    error = options.input + ": " + std::to_string(c) + (c == 1 ? " channel" : " channels") +
            "; the effect takes 2 (stereo), 6 (5.1) or 8 (7.1)";
    return nullptr;
  }
  const int32_t rate = source->Rate();
  if (rate != 44100 && rate != 48000) {
    error = options.input + ": " + std::to_string(rate) + " Hz; the effect takes 44100 or 48000 Hz (resample the file first)";
    return nullptr;
  }
  return source;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  RenderOptions options;
  std::string error;
  if (!ParseRenderOptions(arguments, options, error)) {
    std::fprintf(stderr, "kzorvosurr-render: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(RenderUsage("kzorvosurr-render").c_str(), stdout);
    return 0;
  }

  if (!options.testSignal && SameFile(options.input, options.output)) {
    return Fail(options.input + " and " + options.output +
                " are the same file: the output would destroy the input (give another output file)");
  }
  std::unique_ptr<AudioSource> source = OpenSource(options, error);
  if (source == nullptr) return Fail(error);
  const std::string modulePath = options.module.empty() ? DefaultModulePath(KZORVOSURR_MODULE_DIRECTORY) : options.module;
  std::unique_ptr<EffectModule> module = EffectModule::Load(modulePath, error);
  if (module == nullptr) return Fail(error);
  ISurroundEffect* effect = module->CreateEffect(error);
  if (effect == nullptr) return Fail(error);
  std::unique_ptr<StereoWavWriter> sink = StereoWavWriter::Create(options.output, source->Rate(), options.format, error);
  if (sink == nullptr) {
    effect->Release();
    return Fail(error);
  }

  const bool showProgress = !options.quiet && source->Frames() > kProgressSeconds * source->Rate();
  int32_t shown = -1;
  auto progress = [&](double share) {
    const int32_t percent = static_cast<int32_t>(share * 100.0);
    if (!showProgress || percent == shown) return;
    shown = percent;
    std::fprintf(stderr, "\rRendering %s: %3d %%", source->Name().c_str(), percent);
    std::fflush(stderr);
  };
  RenderReport report;
  const bool rendered = RenderStream(*effect, *source, *sink, options, progress, report, error);
  if (showProgress) std::fputc('\n', stderr);
  effect->Release();
  if (!rendered) return Fail(error);
  // Standard output that is the output itself, as when a file written in
  // place is its redirection, would take the summary over the WAV header.
  FILE* summary = SameFile(options.output, "/dev/stdout") ? stderr : stdout;
  std::fprintf(summary,
               "Rendered %s to %s: stereo, %d Hz, %lld frames (%.3f s): the input's %lld and %d frames of latency.\n",
               source->Name().c_str(), options.output.c_str(), source->Rate(),
               static_cast<long long>(report.outputFrames), double(report.outputFrames) / source->Rate(),
               static_cast<long long>(report.inputFrames), report.latency);
  const std::string shortfall = source->Shortfall();
  if (!shortfall.empty()) {
    std::fprintf(stderr, "kzorvosurr-render: warning: %s; %s is the render of those\n", shortfall.c_str(),
                 options.output.c_str());
    return kTruncatedInput;
  }
  return 0;
}
