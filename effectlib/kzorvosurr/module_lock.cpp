/*
 * Keeps the count in one atomic, so concurrent locks and unlocks lose nothing.
 */
#include "effectlib/kzorvosurr/module_lock.h"

#include <atomic>

namespace {

std::atomic<int64_t> lockCount{0};

}  // namespace

int64_t ModuleLockCount() { return lockCount.load(); }
void ModuleAddLock() { ++lockCount; }
void ModuleReleaseLock() { --lockCount; }
