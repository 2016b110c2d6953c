#include "effectlib/kzorvosurr/tests/render_sweep.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>


namespace render_sweep {
namespace {

using host_render::ParameterChange;

// Settings in force after Initialize: the changes below leave them out, as
// SetParameter refuses the variant and the table already in force.
constexpr uint32_t kStartVariant = 3;
constexpr uint32_t kStartTable = 0;

// 512 and 1024 go straight through the virtualizer, the others pass its
// queues (and, with the filter route, all pass the stereo filter's).
constexpr int32_t kBufferSizes[] = {512, 480, 441, 1024, 333, 2048};
constexpr int32_t kBuffers = 10;

std::string Describe(uint16_t channels, uint32_t rate, bool filtered, uint32_t type,
                     uint32_t variant, uint32_t table, bool upmix) {
  std::ostringstream name;
  name << (channels == 2 ? "stereo" : channels == 6 ? "5.1" : "7.1") << ' ' << rate << " Hz, "
       << (filtered ? "filter route" : "direct route") << ", table " << table
       << ", type " << type << ", variant " << variant << (upmix ? ", up-mix" : "");
  return name.str();
}

}  // namespace

std::vector<SweepCase> SweepCases() {
  std::vector<SweepCase> cases;
  int32_t turn = 0;
  for (const uint16_t channels : {uint16_t{2}, uint16_t{6}, uint16_t{8}}) {
    for (const uint32_t rate : {44100u, 48000u}) {
      // The rates render alike but for the stamps: each takes other turns.
      ++turn;
      for (const bool upmix : {false, true}) {
        if (upmix && channels != 2) continue;
        for (const bool filtered : {false, true}) {
          for (uint32_t type = 0; type < 3; ++type) {
            for (uint32_t variant = 0; variant < 4; ++variant) {
              // The table matters only on the filter route; the direct route
              // sets it too, to show that it does not.
              for (uint32_t table = 0; table < 5; ++table, ++turn) {
                SweepCase c;
                c.name = Describe(channels, rate, filtered, type, variant, table, upmix);
                c.changes.push_back({0, FilterBypass, filtered ? 0u : 1u});
                c.changes.push_back({0, VirtualizerType, type});
                if (variant != kStartVariant) c.changes.push_back({0, VirtualizerVariant, variant});
                if (table != kStartTable) c.changes.push_back({0, FilterIndex, table});
                // Switched on after a buffer, so that a switch window runs
                // where scratch buffers are given.
                if (upmix) c.changes.push_back({1, StereoUpmix, 1});
                c.changes.push_back({6, VirtualizerVariant, (variant + 1) % 4});
                const int32_t bufferFrames = kBufferSizes[turn % std::size(kBufferSizes)];
                const bool scratch = turn % 3 != 2;
                const bool gap = turn % 4 == 1;
                // A first stamp beyond the first buffer's duration starts
                // with a dry window.
                const uint32_t firstStamp = turn % 5 == 3 ? 500 : 0;
                const uint32_t flags = turn % 2 == 0 ? 0u : 4u;  // the dry fold's two variants
                c.render = {nullptr,     channels, rate,       flags,    bufferFrames,
                            bufferFrames * kBuffers, scratch, firstStamp, gap ? 4 : -1,
                            gap ? 35u : 0u, {}};
                cases.push_back(std::move(c));
              }
            }
          }
        }
      }
    }
  }
  for (SweepCase& c : cases) {
    c.render.name = c.name.c_str();
    c.render.changes = c.changes;
  }
  return cases;
}

uint64_t Digest(const host_render::Planar& output) {
  uint64_t h = 0xcbf29ce484222325u;
  for (const std::vector<float>& channel : output) {
    for (const float sample : channel) {
      uint32_t bits;
      std::memcpy(&bits, &sample, sizeof bits);
      for (int32_t byte = 0; byte < 4; ++byte) {
        h ^= (bits >> (8 * byte)) & 0xffu;
        h *= 0x100000001b3u;
      }
    }
  }
  return h;
}

bool RenderDigest(ISurroundEffect& effect, const SweepCase& c, uint64_t& digest, std::string& error) {
  host_render::Planar output;
  if (!host_render::RenderCaseOutput(effect, c.render, output, error)) return false;
  digest = Digest(output);
  return true;
}

std::string DigestLine(uint64_t digest, const std::string& name) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, digest);
  return std::string(hex) + ' ' + name;
}

bool ParseDigests(const std::string& text, std::vector<std::pair<std::string, uint64_t>>& digests,
                  std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    if (line.empty()) continue;
    uint64_t digest = 0;
    int consumed = 0;
    if (line.size() < 18 || std::sscanf(line.c_str(), "%16" SCNx64 "%n", &digest, &consumed) != 1 ||
        consumed != 16 || line[16] != ' ') {
      error = "line " + std::to_string(number) + " is not \"DIGEST NAME\": " + line;
      return false;
    }
    digests.emplace_back(line.substr(17), digest);
  }
  return true;
}

}  // namespace render_sweep
