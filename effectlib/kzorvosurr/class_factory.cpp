/*
 * Pairs each change of the factory's two atomic counters with one module lock taken or given back,
 * and passes creation straight to the stored function.
 */
#include "effectlib/kzorvosurr/class_factory.h"

#include "effectlib/kzorvosurr/module_lock.h"
#include "effectlib/kzorvosurr/platform/com_references.h"

HRESULT ClassFactory::QueryInterface(REFIID iid, void** object) {
  const bool served = iid == IID_IUnknown || iid == IID_IClassFactory;
  return HandOutInterface(served ? this : nullptr, object);
}

ULONG ClassFactory::AddRef() {
  ModuleAddLock();
  return ++references_;
}

ULONG ClassFactory::Release() {
  const ULONG left = --references_;
  ModuleReleaseLock();
  return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  return create_(outer, iid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  if (lock) {
    ++serverLocks_;
    ModuleAddLock();
    return S_OK;
  }
  int64_t held = serverLocks_.load();
  // A failed exchange reloads held, so the count is tested again before each try: if two threads
  // unlock a count of 1, one takes it to 0 and the other sees 0 and gets E_UNEXPECTED.
  while (held > 0) {
    if (serverLocks_.compare_exchange_weak(held, held - 1)) {
      ModuleReleaseLock();
      return S_OK;
    }
  }
  return E_UNEXPECTED;
}
