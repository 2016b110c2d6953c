// The one place that includes <windows.h>: lean, and without the min and max
// macros that would break std::min and std::max, nor the empty near and far
// of 16-bit pointers, which would swallow names in the code. Empty elsewhere.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef near
#undef far
#endif
