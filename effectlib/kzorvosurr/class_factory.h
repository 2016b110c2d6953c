// The class factory of one served class: made once, at the first request,
// and kept for the module's life. A caller's reference to it holds a module
// lock, as does each server lock, so the module stays loaded while the
// factory is in use.
#pragma once

#include <atomic>
#include <cstdint>

#include "effectlib/kzorvosurr/com_object.h"
#include "effectlib/kzorvosurr/platform/com_interfaces.h"

class ClassFactory final : public IClassFactory {
 public:
  // Creation as CreateComObject (com_object.h) does it.
  using Creator = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

  explicit ClassFactory(Creator create) : create_(create) {}
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  // Never destroys the factory.
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  // Unlocking without a lock held gives E_UNEXPECTED and changes nothing.
  HRESULT LockServer(BOOL lock) override;

 private:
  const Creator create_;
  std::atomic<ULONG> references_{0};
  std::atomic<int64_t> serverLocks_{0};
};

// The one factory of T.
template <class T>
IClassFactory* ClassFactoryOf() {
  static ClassFactory factory(&CreateComObject<T>);
  return &factory;
}
