// What the operating system reports about the first processor, to check the
// library's queries of the real machine against. Only Linux has it; elsewhere
// `available` is false and the tests that need it skip.
#pragma once

#include <cstdint>
#include <set>
#include <string>

struct KernelCpuReport {
  bool available = false;
  std::string vendor;
  int32_t family = -1;
  int32_t model = -1;
  int32_t cpuidLevel = -1;
  std::set<std::string> flags;

  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
};

KernelCpuReport ReadKernelCpuReport();

#define SKIP_WITHOUT_KERNEL_REPORT(report)                                                \
  if (!(report).available) {                                                              \
    GTEST_SKIP() << "no /proc/cpuinfo on this system: the real processor is not checked"; \
  }
