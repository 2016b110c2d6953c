/*
 * Gathers the first processor's identity from the text the kernel publishes, then derives from it
 * the type code that the library's own detection can be compared with. The report is plain data
 * passed from the reader to the classifier. Only the core count bypasses it and comes straight
 * from the instruction.
 */
#include "dsp/core/tests/kernel_cpu_report.h"

#include <utility>

#include "dsp/core/cpuid.h"

#ifdef __linux__
#include <fstream>
#include <sstream>
#endif

KernelCpuReport ReadKernelCpuReport() {
  KernelCpuReport report;
#ifdef __linux__
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) break;  // the first processor's block ends here
    // For "cpu family\t: 6" the padding tab is stripped from the key, and the value starts two
    // characters after the colon. Keys are compared whole, so "model name" does not overwrite
    // "model".
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    if (key == "vendor_id") {
      report.vendor = value;
    } else if (key == "cpu family") {
      report.family = std::stoi(value);
    } else if (key == "model") {
      report.model = std::stoi(value);
    } else if (key == "cpuid level") {
      report.cpuidLevel = std::stoi(value);
    } else if (key == "flags") {
      std::istringstream words(value);
      for (std::string flag; words >> flag;) report.flags.insert(flag);
    }
  }
  // A block lacking either the vendor or the flags counts as no report.
  report.available = !report.vendor.empty() && !report.flags.empty();
#endif
  return report;
}

std::string ReferenceVendorName() {
  std::string name;
  for (uint32_t reg : {0x756E6547u, 0x49656E69u, 0x6C65746Eu}) {
    // Takes the low byte first, so 0x756E6547 contributes 0x47, 0x65, 0x6E and 0x75 in that order.
    for (int32_t b = 0; b < 4; ++b) name += static_cast<char>((reg >> (8 * b)) & 0xff);
  }
  return name;
}

namespace {

// Bits 26 to 31 of EAX of leaf 4, plus 1, where the highest basic leaf
// reaches 4.
int32_t CoresOfLeaf4() {
  int32_t regs[4];
  CpuidInstruction(regs, 0, 0);
  if (regs[0] < 4) return 1;
  CpuidInstruction(regs, 4, 0);
  // The field stores the count less one: EAX 0x04000000 gives 1, hence 2 cores.
  return ((static_cast<uint32_t>(regs[0]) >> 26) & 63) + 1;
}

}  // namespace

int32_t ExpectedCpuType(const KernelCpuReport& report) {
  if (report.vendor == ReferenceVendorName()) {
    if (report.family == 15) return 0x42;
    if (report.family == 6) {
      switch (report.model) {
        case 15:
          return CoresOfLeaf4() <= 2 ? 0x21 : 0x22;
        case 23:
          return 0x44;
        case 26:
          return 0x23;
        case 28:
          return 0x24;
        default:
          break;
      }
    }
  }
  // Order decides, because the first flag present wins and newer processors also carry the older
  // flags. "pni" is the kernel's name for SSE3. Reference-vendor models not listed above land here
  // too.
  const std::pair<const char*, int32_t> ladder[] = {
      {"sse4_2", 0x45}, {"sse4_1", 0x44}, {"ssse3", 0x43}, {"pni", 0x42},
      {"sse2", 0x41},   {"sse", 0x40},    {"lm", 0x60}};
  for (const auto& [flag, code] : ladder) {
    if (report.Has(flag)) return code;
  }
  return 0;
}
