// The command line of the host tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SampleFormat { Float, Pcm16, Pcm24 };

struct RenderOptions {
  std::string input;  // empty with testSignal
  std::string output;
  bool testSignal = false;
  // The effect's parameters, each sent only when given.
  std::optional<bool> filterStage;     // FilterBypass 0 (on) or 1 (off)
  std::optional<uint32_t> type;        // VirtualizerType 0 to 2
  std::optional<uint32_t> variant;     // VirtualizerVariant 0 to 3
  std::optional<uint32_t> filterTable; // FilterIndex 0 to 4
  std::optional<bool> upmix;           // StereoUpmix
  int32_t bufferFrames = 512;
  SampleFormat format = SampleFormat::Float;
  std::string module;  // empty: where the program expects it
  bool quiet = false;
  bool help = false;
};

inline constexpr int32_t MinBufferFrames = 64;
inline constexpr int32_t MaxBufferFrames = 16384;

// Parses the arguments after the program name; false with `error` for a
// command line that cannot run. --help anywhere asks for the usage and
// nothing else.
bool ParseRenderOptions(const std::vector<std::string>& arguments, RenderOptions& options,
                        std::string& error);

// The text of --help.
std::string RenderUsage(const std::string& program);
