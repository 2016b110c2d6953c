// The module's lock count: one for every living object, every reference a
// caller holds to a class factory and every server lock. While it is not 0
// the module must stay loaded (DllCanUnloadNow).
#pragma once

#include <cstdint>

int64_t ModuleLockCount();
void ModuleAddLock();
void ModuleReleaseLock();

// Holds one lock for as long as it lives; objects of the module embed one.
class ModuleLockHolder {
 public:
  ModuleLockHolder() { ModuleAddLock(); }
  ~ModuleLockHolder() { ModuleReleaseLock(); }
  ModuleLockHolder(const ModuleLockHolder&) = delete;
  ModuleLockHolder& operator=(const ModuleLockHolder&) = delete;
};
