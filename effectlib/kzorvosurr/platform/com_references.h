// The two parts of IUnknown that every object here writes the same way: the
// answer to a query and a reference count.
#pragma once

#include <atomic>

#include "effectlib/kzorvosurr/platform/com_interfaces.h"

// A query's answer: `found` (null when the object lacks the interface) with
// one reference. E_POINTER for a null object, E_NOINTERFACE, after which
// *object is null.
inline HRESULT HandOutInterface(IUnknown* found, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = found;
  if (found == nullptr) return E_NOINTERFACE;
  found->AddRef();
  return S_OK;
}

// The reference count of an object that its last Release deletes.
template <class Object>
class ReferenceCount {
 public:
  explicit ReferenceCount(ULONG initial = 0) : count_(initial) {}
  ULONG Add() { return ++count_; }
  ULONG Drop(Object* object) {
    const ULONG left = --count_;
    if (left == 0) delete object;
    return left;
  }

 private:
  std::atomic<ULONG> count_;
};
