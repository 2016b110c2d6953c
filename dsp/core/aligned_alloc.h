// The library's one allocator. Blocks start at a 32-byte boundary; the
// standard allocator's pointer sits in the 8 bytes below the block, where
// AlignedFree finds it.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemoryFunctions {
  void* (*allocate)(size_t bytes);
  void* (*allocateZeroed)(size_t count, size_t size);
  void* (*resize)(void* block, size_t bytes);
  void (*release)(void* block);
  int32_t flag;
};

// The only way to the standard allocator; only allocate and release are used.
// Defined in its own file so that a test build can link a counting table.
extern const MemoryFunctions MemoryFunctionTable;

// A block of byteCount bytes at a 32-byte boundary, or null for a count <= 0
// or when the allocator fails. The memory is not cleared.
void* AlignedAlloc(int32_t byteCount);

namespace column0 {
// Rows 3 and 0 of the dispatch table, the same function in every column.
float* AlignedAllocFloats(int32_t count);
void AlignedFree(void* block);
}  // namespace column0
