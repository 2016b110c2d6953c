/*
 * Manages two parallel arrays whose ownership hangs on isView: Release frees them only when it is
 * 0, and the destructor, move assignment and GetView all rely on that test. Views are plain
 * pointer copies, with no count of users.
 */
#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"

#include <algorithm>
#include <cstddef>
#include <new>

SplitComplexBuffer::SplitComplexBuffer(int32_t count) {
  if (count <= 0) return;
  re = new (std::nothrow) float[static_cast<size_t>(count)];
  im = new (std::nothrow) float[static_cast<size_t>(count)];
  if (re == nullptr || im == nullptr) {
    Release();
    return;
  }
  n = count;
}

SplitComplexBuffer::~SplitComplexBuffer() { Release(); }

SplitComplexBuffer::SplitComplexBuffer(SplitComplexBuffer&& other) noexcept { TakeFrom(other); }

SplitComplexBuffer& SplitComplexBuffer::operator=(SplitComplexBuffer&& other) noexcept {
  if (&other != this) {
    // Release leaves a view's fields standing, which works here because TakeFrom overwrites all
    // four.
    Release();
    TakeFrom(other);
  }
  return *this;
}

void SplitComplexBuffer::TakeFrom(SplitComplexBuffer& other) {
  re = other.re;
  im = other.im;
  n = other.n;
  isView = other.isView;
  other.re = nullptr;
  other.im = nullptr;
  other.n = 0;
  other.isView = 0;
}

void SplitComplexBuffer::Release() {
  if (isView != 0) return;
  // Frees by pointer, not by count: a half-made buffer holds one array.
  delete[] re;
  delete[] im;
  re = nullptr;
  im = nullptr;
  n = 0;
}

void SplitComplexBuffer::GetView(SplitComplexBuffer& target, int32_t offset, int32_t count) const {
  target.Release();
  target.re = re + offset;
  target.im = im + offset;
  target.n = count;
  target.isView = 1;
}

std::unique_ptr<SplitComplexBuffer> MakeSplitComplexStore(int32_t count) {
  std::unique_ptr<SplitComplexBuffer> store(new (std::nothrow) SplitComplexBuffer(count));
  // A count of 0 yields a non-null empty store, since n is 0 too; a negative count leaves n at 0,
  // which differs, and yields null.
  if (store != nullptr && store->n != count) store.reset();
  return store;
}

void ClearSplitComplex(SplitComplexBuffer& b) {
  std::fill(b.re, b.re + b.n, 0.0f);
  std::fill(b.im, b.im + b.n, 0.0f);
}
