/*
 * Builds filter records by hand, in float or double and real or complex, for kernels to run on.
 * Each factory gathers coefficients and step-table lanes in double, stores them through the fill
 * functions, which convert them to the record's precision, then clears the delay line and sets the
 * counts. The state holds plain pointers into blocks owned by storage_, so it must not outlive its
 * KernelState. Precision and complexity are fixed at construction, because element width and cell
 * spacing are derived from them.
 */
#include "dsp/iir/tests/iir_kernel_states.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A complex coefficient as the two double rows (re, im), (im, re).
void PushDoubleRows(std::vector<double>& rows, ComplexD c) {
  // 3+4i becomes 3, 4, 4, 3. No sign is stored, so a complex product must subtract the first lane
  // of the second row.
  rows.insert(rows.end(), {c.real(), c.imag(), c.imag(), c.real()});
}

void PushParts(std::vector<double>& values, ComplexD c) {
  values.push_back(c.real());
  values.push_back(c.imag());
}

}  // namespace

// Rounds up to the next multiple of 16: 0x1008 becomes 0x1010. The shift is at most 15 bytes,
// which the 16 spare ones cover. The block is not initialized, and its address stays valid when
// storage_ grows or the record is moved.
void* KernelState::Area(int64_t bytes) {
  storage_.emplace_back(new uint8_t[static_cast<size_t>(bytes) + 16]);
  const uintptr_t at = reinterpret_cast<uintptr_t>(storage_.back().get());
  return reinterpret_cast<void*>((at + 15) & ~uintptr_t{15});
}

void KernelState::FillCoefficients(const std::vector<double>& values) {
  if (precision_ == Precision::Float) {
    float* c = static_cast<float*>(Area(4 * int64_t(values.size())));
    for (size_t i = 0; i < values.size(); ++i) c[i] = static_cast<float>(values[i]);
    state_.coefficients = c;
  } else {
    double* c = static_cast<double*>(Area(8 * int64_t(values.size())));
    for (size_t i = 0; i < values.size(); ++i) c[i] = values[i];
    // The field is a float pointer even when doubles lie behind it, so a reader must know the
    // precision and cast back.
    state_.coefficients = reinterpret_cast<float*>(c);
  }
}

void KernelState::FillTable(const std::vector<double>& values) {
  const size_t width = precision_ == Precision::Float ? 4 : 8;
  uint8_t* table = static_cast<uint8_t*>(Area(int64_t(width * values.size())));
  for (size_t i = 0; i < values.size(); ++i) {
    if (width == 4) {
      const float v = static_cast<float>(values[i]);
      std::memcpy(table + 4 * i, &v, 4);
    } else {
      std::memcpy(table + 8 * i, &values[i], 8);
    }
  }
  state_.stepTable = reinterpret_cast<float*>(table);
}

void KernelState::ClearDelay(int64_t cells) {
  // Three complex cells in double are 6 parts and 48 bytes; all-zero bytes read as 0.0 in both
  // precisions.
  const int64_t parts = cells * (complex_ ? 2 : 1);
  const int64_t bytes = parts * (precision_ == Precision::Float ? 4 : 8);
  state_.delayLine = static_cast<float*>(Area(bytes));
  std::memset(state_.delayLine, 0, static_cast<size_t>(bytes));
}

double KernelState::Cell(int32_t k, int32_t part) const {
  // Complex cells are interleaved: part 1 of cell 2 is element 5. In a real record part must stay
  // 0, or the next cell is addressed.
  const int64_t at = int64_t{k} * (complex_ ? 2 : 1) + part;
  if (precision_ == Precision::Float) return state_.delayLine[at];
  return reinterpret_cast<const double*>(state_.delayLine)[at];
}

void KernelState::SetCell(int32_t k, double value, int32_t part) {
  const int64_t at = int64_t{k} * (complex_ ? 2 : 1) + part;
  if (precision_ == Precision::Float) {
    state_.delayLine[at] = static_cast<float>(value);
  } else {
    reinterpret_cast<double*>(state_.delayLine)[at] = value;
  }
}

KernelState KernelState::OrderN(const std::vector<double>& b, const std::vector<double>& a,
                                Precision precision) {
  KernelState s(precision, false);
  // The order comes from a, which leaves out a0, so b must hold one value more. Order 2 is stored
  // as b0, b1, b2, a1, a2.
  const int32_t n = static_cast<int32_t>(a.size());
  std::vector<double> coefficients(b.begin(), b.end());
  coefficients.insert(coefficients.end(), a.begin(), a.end());
  s.FillCoefficients(coefficients);
  s.ClearDelay(n + 1);
  s.state_.order = n;
  s.state_.sectionCount = 7;  // not read
  s.FillTable({kNan, kNan, kNan, kNan});
  return s;
}

KernelState KernelState::OrderN(const ComplexTaps& taps, Precision precision) {
  KernelState s(precision, true);
  const int32_t n = static_cast<int32_t>(taps.a.size());
  const bool floatTable = precision == Precision::Float && n >= 4;
  const bool fromCoefficients = precision == Precision::Float && n < 4;
  std::vector<double> coefficients;
  for (ComplexD c : taps.b) PushParts(coefficients, c);
  for (ComplexD c : taps.a) PushParts(coefficients, c);
  // Keeps the length, so a stray read meets NaN inside the array instead of running past its end.
  if (!fromCoefficients) coefficients.assign(coefficients.size(), kNan);
  s.FillCoefficients(coefficients);

  std::vector<double> table;
  if (floatTable) {
    const ComplexD b0 = taps.b[0];
    table = {b0.real(), b0.real(), -b0.imag(), b0.imag()};
    // Each group of 16 floats serves two taps. Order 5 takes k = 1, 3, 5: three groups after the
    // four lanes of b0, 52 floats in all. In the last, pair is false, which also keeps the lookups
    // within b and a.
    for (int32_t k = 1; k <= n; k += 2) {
      const ComplexD bk = taps.b[size_t(k)], ak = taps.a[size_t(k - 1)];
      // Lanes 2 and 3 of the last group of an odd order are not read.
      const bool pair = k < n;
      const ComplexD bn = pair ? taps.b[size_t(k + 1)] : ComplexD(NAN, NAN);
      const ComplexD an = pair ? taps.a[size_t(k)] : ComplexD(NAN, NAN);
      table.insert(table.end(), {bk.real(), bk.real(), bn.real(), bn.real()});
      table.insert(table.end(), {-bk.imag(), bk.imag(), -bn.imag(), bn.imag()});
      // Feedback is stored negated, so it is added: the first row times the real part of y plus
      // the second times its imaginary part gives -a * y.
      table.insert(table.end(), {-ak.real(), -ak.imag(), -an.real(), -an.imag()});
      table.insert(table.end(), {ak.imag(), -ak.real(), an.imag(), -an.real()});
    }
  } else if (precision == Precision::Double) {
    PushDoubleRows(table, taps.b[0]);
    for (int32_t k = 1; k <= n; ++k) {
      PushDoubleRows(table, taps.b[size_t(k)]);
      PushDoubleRows(table, -taps.a[size_t(k - 1)]);
    }
  } else {
    table = {kNan, kNan, kNan, kNan};
  }
  s.FillTable(table);
  s.ClearDelay(n + 1);
  s.state_.order = n;
  s.state_.sectionCount = 7;  // not read
  return s;
}

KernelState KernelState::Biquads(const std::vector<RealSection>& sections, Precision precision) {
  KernelState s(precision, false);
  const int32_t count = static_cast<int32_t>(sections.size());
  std::vector<double> table;
  for (const RealSection& q : sections) {
    if (precision == Precision::Float) {
      table.insert(table.end(), {q.b0, q.b1, q.b2, kNan, -q.a1, -q.a2, kNan, kNan});
    } else {
      // Six doubles a section against eight floats above, with b0 doubled to fill a pair of lanes.
      table.insert(table.end(), {q.b0, q.b0, q.b1, q.b2, -q.a1, -q.a2});
    }
  }
  s.FillTable(table);
  s.FillCoefficients(std::vector<double>(5 * sections.size(), kNan));
  s.ClearDelay(2 * count);
  // The float biquad counts sections, the double biquads delay cells; each
  // gets a wrong value in the field it must not read.
  s.state_.sectionCount = precision == Precision::Float ? count : 1;
  // Three float sections give a count of 3 and order 2; three double sections give a count of 1
  // and order 6.
  s.state_.order = precision == Precision::Float ? 2 : 2 * count;
  return s;
}

KernelState KernelState::Biquads(const std::vector<ComplexSection>& sections, Precision precision) {
  KernelState s(precision, true);
  const int32_t count = static_cast<int32_t>(sections.size());
  const bool fromCoefficients = precision == Precision::Float && count < 5;
  std::vector<double> coefficients, table;
  for (const ComplexSection& q : sections) {
    for (ComplexD c : {q.b0, q.b1, q.b2, q.a1, q.a2}) PushParts(coefficients, c);
    if (precision == Precision::Double) {
      for (ComplexD c : {q.b0, q.b1, q.b2, -q.a1, -q.a2}) PushDoubleRows(table, c);
    } else {
      const ComplexD b0 = q.b0, b1 = q.b1, b2 = q.b2, a1 = q.a1, a2 = q.a2;
      table.insert(table.end(), {b0.real(), b0.imag(), -b0.imag(), b0.real()});
      table.insert(table.end(), {b1.real(), b1.imag(), b2.real(), b2.imag()});
      table.insert(table.end(), {-b1.imag(), b1.real(), -b2.imag(), b2.real()});
      table.insert(table.end(), {-a1.real(), -a1.imag(), -a2.real(), -a2.imag()});
      table.insert(table.end(), {a1.imag(), -a1.real(), a2.imag(), -a2.real()});
    }
  }
  // Exactly one of the two arrays keeps its values: the coefficients for up to four float
  // sections, the table for five or more and for double.
  if (!fromCoefficients) coefficients.assign(coefficients.size(), kNan);
  if (fromCoefficients) table.assign(table.size(), kNan);
  s.FillCoefficients(coefficients);
  s.FillTable(table);
  s.ClearDelay(2 * count);
  s.state_.sectionCount = count;
  // Only the scalar path of the complex-float biquad counts cells.
  s.state_.order = fromCoefficients ? 2 * count : 2;
  return s;
}
