#include "dsp/core/tests/kernel_cpu_report.h"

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
  report.available = !report.vendor.empty() && !report.flags.empty();
#endif
  return report;
}
