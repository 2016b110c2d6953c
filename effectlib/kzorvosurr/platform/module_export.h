// Marks a function that the module's shared library exports; everything else
// stays hidden.
#pragma once

#ifdef _WIN32
#define KZORVOSURR_EXPORT __declspec(dllexport)
#else
#define KZORVOSURR_EXPORT __attribute__((visibility("default")))
#endif
