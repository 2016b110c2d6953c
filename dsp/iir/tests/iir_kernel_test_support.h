// Helpers of the kernel tests of columns 1 to 3: typed tests over the
// column, 16-byte aligned arrays with guard values, and the tables of a
// filter as the column's create call builds them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "dsp/core/column_traits.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_state.h"
#include "dsp/iir/tests/iir_reference.h"
#include "dsp/iir/tests/support/iir_column_ops.h"

using KernelColumns = testing::Types<column1::Column, column2::Column, column3::Column>;

// Values at a 16-byte boundary (plus offset bytes), with guard values on
// both sides.
template <typename T>
class Padded {
 public:
  static constexpr int64_t kGuard = 16;

  explicit Padded(int64_t count, int32_t offsetBytes = 0, T guard = Guard())
      : bytes_(static_cast<size_t>((count + 2 * kGuard) * int64_t{sizeof(T)} + 32 + offsetBytes)),
        count_(count),
        offset_(offsetBytes),
        guard_(guard) {
    for (int64_t i = -kGuard; i < count + kGuard; ++i) Set(i, guard);
  }

  T* Data() { return reinterpret_cast<T*>(Base() + offset_); }
  T Get(int64_t i) {
    T v;
    std::memcpy(&v, Base() + offset_ + i * int64_t{sizeof(T)}, sizeof v);
    return v;
  }
  void Set(int64_t i, T v) { std::memcpy(Base() + offset_ + i * int64_t{sizeof(T)}, &v, sizeof v); }
  // True when element i still holds the guard value, bit for bit.
  bool Untouched(int64_t i) {
    const T v = Get(i);
    return std::memcmp(&v, &guard_, sizeof v) == 0;
  }
  bool GuardsIntact() {
    for (int64_t i = -kGuard; i < 0; ++i) {
      if (!Untouched(i)) return false;
    }
    for (int64_t i = count_; i < count_ + kGuard; ++i) {
      if (!Untouched(i)) return false;
    }
    return true;
  }

  static T Guard() {
    if constexpr (std::is_floating_point_v<T>) {
      return T(-12345.5);
    } else {
      return T(0x5A5A);
    }
  }

 private:
  uint8_t* Base() {
    const uintptr_t at = reinterpret_cast<uintptr_t>(bytes_.data()) + kGuard * sizeof(T);
    return reinterpret_cast<uint8_t*>((at + 15) & ~uintptr_t{15});
  }

  std::vector<uint8_t> bytes_;
  int64_t count_;
  int32_t offset_;
  T guard_;
};

// Group k holds bk four times, as in tapsX4.
inline Padded<float> TapGroups(const std::vector<float>& b) {
  Padded<float> groups(4 * int64_t(b.size()));
  for (size_t k = 0; k < b.size(); ++k) {
    for (int64_t lane = 0; lane < 4; ++lane) groups.Set(4 * int64_t(k) + lane, b[k]);
  }
  return groups;
}

// The sums of the taps' products with the windows of x, in double (or
// complex double): w[i] = sum_j b(N-j) x[i+j].
template <typename T>
auto NumeratorReference(const std::vector<T>& b, const std::vector<T>& x, int64_t count) {
  using Sum = std::conditional_t<std::is_arithmetic_v<T>, double, T>;
  const int64_t n = static_cast<int64_t>(b.size()) - 1;
  std::vector<Sum> w(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    for (int64_t j = 0; j <= n; ++j) w[size_t(i)] += Sum(b[size_t(n - j)]) * Sum(x[size_t(i + j)]);
  }
  return w;
}

// y[N+i] = w[i] - sum_k a_k y[N+i-k] from the history y[0..N-1]; a holds
// a0 = 1 first. T is double or a complex double.
template <typename T, typename W, typename A>
std::vector<T> RecursionReference(const std::vector<A>& a, const std::vector<W>& w,
                                  const std::vector<T>& history) {
  std::vector<T> y(history);
  const size_t n = history.size();
  for (size_t i = 0; i < w.size(); ++i) {
    T acc = T(w[i]);
    for (size_t k = 1; k <= n; ++k) acc -= T(a[k]) * y[n + i - k];
    y.push_back(acc);
  }
  return y;
}

// An II01 record of the column for taps, released at scope end.
class ColumnRecord {
 public:
  ColumnRecord(int32_t column, const IirTaps& taps) {
    EXPECT_EQ(kIirColumns[column].create(&state_, taps.Packed().data(), taps.Order(), nullptr),
              StatusOk);
  }
  ~ColumnRecord() { IirDestroy(state_); }
  ColumnRecord(const ColumnRecord&) = delete;
  ColumnRecord& operator=(const ColumnRecord&) = delete;

  IirState* operator->() { return state_; }
  IirState* Get() { return state_; }

 private:
  IirState* state_ = nullptr;
};
