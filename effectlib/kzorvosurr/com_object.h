// The glue that turns a class of the module into a COM object, alone or
// aggregated in an outer object.
//
// A served class T derives from the interfaces it implements and leaves
// their three IUnknown operations to this glue. It provides:
//   - a default constructor that cannot fail (allocations that can fail
//     belong in FinalConstruct);
//   - HRESULT FinalConstruct(): creation's second step; on failure the object
//     is destroyed and the result returned. It must not hand out references
//     to the object;
//   - IUnknown* FindInterface(REFIID iid): the interface for iid, IUnknown
//     included (always the same pointer for it), without a reference; null
//     when T does not implement it.
// While the object lives it holds one module lock (module_lock.h), taken
// after T is built and given back before T is destroyed.
#pragma once

#include <new>

#include "effectlib/kzorvosurr/module_lock.h"
#include "effectlib/kzorvosurr/platform/com_interfaces.h"
#include "effectlib/kzorvosurr/platform/com_references.h"

// The object on its own: T's IUnknown operations count its references.
template <class T>
class StandaloneObject final : public T {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return HandOutInterface(T::FindInterface(iid), object);
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override { return references_.Drop(this); }

 private:
  ModuleLockHolder moduleLock_;
  ReferenceCount<StandaloneObject> references_;
};

// The object inside an outer one. The aggregate itself is the inner,
// non-delegating unknown that only the outer object holds: it counts the
// references and answers IUnknown with itself. T's interfaces hand every
// IUnknown operation to the outer object, so that the caller sees one
// object with one identity.
template <class T>
class AggregatedObject final : public IUnknown {
 public:
  explicit AggregatedObject(IUnknown* outer) : contained_(outer) {}

  HRESULT FinalConstruct() { return contained_.FinalConstruct(); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return HandOutInterface(iid == IID_IUnknown ? this : contained_.FindInterface(iid), object);
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override { return references_.Drop(this); }

 private:
  class Contained final : public T {
   public:
    explicit Contained(IUnknown* outer) : outer_(outer) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
      return outer_->QueryInterface(iid, object);
    }
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }

   private:
    IUnknown* const outer_;
  };

  Contained contained_;
  ModuleLockHolder moduleLock_;
  ReferenceCount<AggregatedObject> references_;
};

// Makes the object and asks it for iid, as a class factory's CreateInstance
// does: E_POINTER for a null object (which is set to null first),
// CLASS_E_NOAGGREGATION when an outer object asks for anything but IUnknown,
// E_OUTOFMEMORY, or FinalConstruct's or the query's failure, after which
// nothing of the object is left.
template <class T>
HRESULT CreateComObject(IUnknown* outer, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  auto make = [&](auto* made) -> HRESULT {
    if (made == nullptr) return E_OUTOFMEMORY;
    HRESULT hr = made->FinalConstruct();
    if (SUCCEEDED(hr)) hr = made->QueryInterface(iid, object);
    if (FAILED(hr)) delete made;
    return hr;
  };
  if (outer != nullptr) return make(new (std::nothrow) AggregatedObject<T>(outer));
  return make(new (std::nothrow) StandaloneObject<T>());
}
