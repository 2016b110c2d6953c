/*
 * Fills the allocator table with the C runtime's own functions.
 */
#include <cstdlib>

#include "dsp/core/aligned_alloc.h"

const MemoryFunctions MemoryFunctionTable = {std::malloc, std::calloc, std::realloc,
                                             std::free, 1};
