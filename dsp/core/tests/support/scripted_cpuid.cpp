/*
 * Answers identification queries from an installed list, or passes them to the real instruction
 * when none is installed. The list, the installed flag and the per-leaf counts are shared globals,
 * so one script is active at a time and installing another replaces it and restarts the counts.
 * The builders produce lists that can be adjusted before installation.
 */
#include "dsp/core/tests/support/scripted_cpuid.h"

#include <cstddef>
#include <map>

#include "dsp/core/cpuid.h"

namespace scripted_cpuid {
namespace {

bool installed = false;
std::vector<Answer> script;
std::map<int32_t, int32_t> calls;

std::vector<Answer> Processor(int32_t ebx, int32_t edx, int32_t ecx,
                              const std::vector<uint8_t>& descriptors, int32_t cores) {
  uint32_t eax2 = 1;  // one iteration of leaf 2
  // Descriptors fill bytes 1 to 3 above the iteration count: {0x2C, 0x30} gives 0x00302C01. Any
  // beyond the third are dropped.
  for (size_t i = 0; i < descriptors.size() && i < 3; ++i) eax2 |= uint32_t{descriptors[i]} << (8 * (i + 1));
  // Stores the count less one from bit 26, so 2 cores give 0x04000000; the six-bit field holds 1
  // to 64 cores.
  const uint32_t eax4 = static_cast<uint32_t>(cores - 1) << 26;
  return {
      {0, 0, {4, ebx, ecx, edx}},
      {2, 0, {static_cast<int32_t>(eax2), 0, 0, 0}},
      {4, 0, {static_cast<int32_t>(eax4), 0, 0, 0}},
  };
}

}  // namespace

void Install(const std::vector<Answer>& answers) {
  script = answers;
  calls.clear();
  installed = true;
}

void Remove() {
  installed = false;
  script.clear();
  calls.clear();
}

int32_t Calls(int32_t leaf) {
  const auto it = calls.find(leaf);
  return it == calls.end() ? 0 : it->second;
}

std::vector<Answer> ReferenceVendor(const std::vector<uint8_t>& descriptors, int32_t cores) {
  return Processor(0x756E6547, 0x49656E69, 0x6C65746E, descriptors, cores);
}

std::vector<Answer> OtherVendor(const std::vector<uint8_t>& descriptors, int32_t cores) {
  return Processor(0x68747541, 0x69746E65, 0x444D4163, descriptors, cores);
}

std::vector<Answer> With(std::vector<Answer> answers, const Answer& leaf) {
  for (Answer& a : answers) {
    if (a.leaf == leaf.leaf && a.subLeaf == leaf.subLeaf) {
      a = leaf;
      return answers;
    }
  }
  answers.push_back(leaf);
  return answers;
}

}  // namespace scripted_cpuid

void CpuidQuery(int32_t out[4], int32_t leaf, int32_t subLeaf) {
  using namespace scripted_cpuid;
  if (!installed) {
    CpuidInstruction(out, leaf, subLeaf);
    return;
  }
  // Counts by leaf alone, whatever the sub-leaf and even if the script has no answer. Queries
  // passed to the real instruction are not counted.
  ++calls[leaf];
  for (const Answer& a : script) {
    if (a.leaf == leaf && a.subLeaf == subLeaf) {
      for (int i = 0; i < 4; ++i) out[i] = a.regs[i];
      return;
    }
  }
  for (int i = 0; i < 4; ++i) out[i] = 0;
}
