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

// The vendor name that the three registers of leaf 0 spell for the
// reference vendor (EBX 0x756E6547, EDX 0x49656E69, ECX 0x6C65746E).
std::string ReferenceVendorName();

// The CpuTypeCode the classification rules give the processor of the
// report: the kernel's vendor, family, model and feature flags, and the core
// count of leaf 4 read with the instruction itself.
int32_t ExpectedCpuType(const KernelCpuReport& report);

#define SKIP_WITHOUT_KERNEL_REPORT(report)                                                \
  if (!(report).available) {                                                              \
    GTEST_SKIP() << "no /proc/cpuinfo on this system: the real processor is not checked"; \
  }
