// Marks a function that the module's shared library exports; everything else
// stays hidden. The Windows module's exports are named by its .def file
// (kzorvosurr.def) alone.
#pragma once

#ifdef _WIN32
#define KZORVOSURR_EXPORT
#else
#define KZORVOSURR_EXPORT __attribute__((visibility("default")))
#endif
