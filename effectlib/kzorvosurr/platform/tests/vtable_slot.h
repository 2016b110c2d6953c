// Calls an object through its virtual table as a C client of the binary
// standard does, so tests see the slot order and not the C++ declarations.
#pragma once

#include <cstddef>

namespace vtable_slot {

// Slot `index` of the table of the interface pointer `object`, called with the
// pointer first and then `args`.
template <class R, class... Args>
R Call(void* object, std::size_t index, Args... args) {
  using Slot = R (*)(void*, Args...);
  void* const* table = *static_cast<void* const* const*>(object);
  return reinterpret_cast<Slot>(table[index])(object, args...);
}

}  // namespace vtable_slot
