// Float access that tolerates any alignment: the library's float operations
// accept arrays that are not even 4-byte aligned. The copies compile to plain
// loads and stores.
#pragma once

#include <cstring>

namespace {

inline float LoadF32(const float* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void StoreF32(float* p, float v) { std::memcpy(p, &v, sizeof v); }

}  // namespace
