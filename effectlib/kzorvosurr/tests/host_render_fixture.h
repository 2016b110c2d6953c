// The fixture of the rendering cases (host_render_cases.h): every case's
// output as the Linux build of the module renders it, committed as
// data/host_render_fixture.bin and compiled into the programs that check it.
// `cmake --build build/release --target regenerate_host_render_fixture`
// renders it afresh through the built module and replaces the file.
//
// Layout, little-endian: "KZRF", the uint32 count of cases, then for each
// case its uint32 name length and name, its uint32 frame count, and output
// channel 0's and then channel 1's float32 samples.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/tests/host_render_cases.h"

namespace host_render {

struct CaseOutput {
  std::string name;
  Planar output;  // two channels of equal length
};

std::vector<uint8_t> EncodeFixture(std::span<const CaseOutput> cases);
// False with `error` when `bytes` are not a whole fixture.
bool DecodeFixture(std::span<const uint8_t> bytes, std::vector<CaseOutput>& cases,
                   std::string& error);

// The committed file's bytes, compiled in.
std::span<const uint8_t> CommittedFixture();

// Where `got` differs from `expected`, bit for bit.
struct Difference {
  // Differing samples: all of a channel whose length differs, -1 when the
  // channel counts differ.
  int64_t samples = 0;
  double largest = 0.0;  // largest absolute difference
  size_t channel = 0;  // of the first differing sample
  size_t frame = 0;
};
Difference Compare(const Planar& got, const Planar& expected);

}  // namespace host_render
