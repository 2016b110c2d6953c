// n complex values held as two float arrays, real parts and imaginary parts:
// the layout the library's complex FFT reads and writes.
//
// A buffer owns its two arrays, or is a view onto a range of another buffer's
// arrays, so that one allocation can be cut into partitions without copying.
// A view owns nothing and does not keep its source alive: the source must
// outlive its views, and a view is never used after its source was released.
// Buffers are not copyable; moving one hands its arrays (or its view) over
// and leaves the moved-from buffer empty.
#pragma once

#include <cstdint>
#include <memory>

class SplitComplexBuffer {
 public:
  // Empty: owning, n 0, null arrays.
  SplitComplexBuffer() = default;
  // Owning, with two uninitialised arrays of count values. When count <= 0 or
  // either array cannot be allocated the buffer stays empty (n 0): an owner
  // compares n with the count it asked for and records its constructionError.
  explicit SplitComplexBuffer(int32_t count);
  // Releases an owning buffer; a view frees nothing.
  virtual ~SplitComplexBuffer();

  SplitComplexBuffer(const SplitComplexBuffer&) = delete;
  SplitComplexBuffer& operator=(const SplitComplexBuffer&) = delete;
  SplitComplexBuffer(SplitComplexBuffer&& other) noexcept;
  SplitComplexBuffer& operator=(SplitComplexBuffer&& other) noexcept;

  // Owning buffer: frees every array it holds and becomes empty. A view is
  // left as it is, pointers and count included.
  void Release();

  // Makes target a view of count values of this buffer from offset, releasing
  // target's own arrays first when it owns them; a view target is re-pointed.
  // Unchecked: offset + count must not exceed n, and target is not this
  // buffer.
  void GetView(SplitComplexBuffer& target, int32_t offset, int32_t count) const;

  float* re = nullptr;
  float* im = nullptr;
  int32_t n = 0;
  int32_t isView = 0;

 private:
  void TakeFrom(SplitComplexBuffer& other);
};

// A separately held owning buffer of count values, the form of the stores
// that views are cut from; null when the object or its arrays cannot be made.
std::unique_ptr<SplitComplexBuffer> MakeSplitComplexStore(int32_t count);

// Sets all n values of b to 0.
void ClearSplitComplex(SplitComplexBuffer& b);
