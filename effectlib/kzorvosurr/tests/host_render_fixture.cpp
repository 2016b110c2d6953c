/*
 * Turns rendered case outputs into the fixture's bytes and back, and compares two outputs bit for
 * bit. Append and Reader are the matching halves of the byte order, and EncodeFixture and
 * DecodeFixture must write and read the same fields in the same sequence. A change to one side
 * needs the other changed and the fixture rendered again.
 */
#include "effectlib/kzorvosurr/tests/host_render_fixture.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace host_render {
namespace {

// Four characters without a terminator, so the whole array is what gets written and compared.
constexpr char kMagic[4] = {'K', 'Z', 'R', 'F'};

// Shifts give the lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
void Append(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int32_t shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

// Reads the fixture front to back; every read fails once the bytes run out.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Word(uint32_t& value) {
    // Compares with what is left; at_ never passes the size, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < 4) return false;
    value = 0;
    for (int32_t i = 0; i < 4; ++i) value |= uint32_t{bytes_[at_++]} << (8 * i);
    return true;
  }
  bool Text(uint32_t length, std::string& text) {
    if (bytes_.size() - at_ < length) return false;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return true;
  }
  // Fills the vector at the size the caller gave it, which decides how many words are read.
  bool Samples(std::vector<float>& samples) {
    for (float& sample : samples) {
      uint32_t bits = 0;
      if (!Word(bits)) return false;
      sample = std::bit_cast<float>(bits);
    }
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeFixture(std::span<const CaseOutput> cases) {
  std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  Append(bytes, static_cast<uint32_t>(cases.size()));
  for (const CaseOutput& c : cases) {
    Append(bytes, static_cast<uint32_t>(c.name.size()));
    bytes.insert(bytes.end(), c.name.begin(), c.name.end());
    // One count serves both channels, so they must be equally long. A case of 4800 frames takes 8
    // bytes for its two counts, its name, and 2 * 4800 * 4 = 38400 bytes of samples.
    Append(bytes, static_cast<uint32_t>(c.output[0].size()));
    for (const auto& channel : c.output) {
      for (float sample : channel) Append(bytes, std::bit_cast<uint32_t>(sample));
    }
  }
  return bytes;
}

bool DecodeFixture(std::span<const uint8_t> bytes, std::vector<CaseOutput>& cases,
                   std::string& error) {
  cases.clear();
  // The size is tested first, so memcmp never reads past a shorter input.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "the fixture does not begin with KZRF";
    return false;
  }
  Reader reader(bytes.subspan(4));
  uint32_t count = 0;
  if (!reader.Word(count)) {
    error = "the fixture ends before its case count";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CaseOutput c;
    uint32_t length = 0;
    uint32_t frames = 0;
    if (!reader.Word(length) || !reader.Text(length, c.name) || !reader.Word(frames)) {
      error = "the fixture ends inside case " + std::to_string(i);
      return false;
    }
    c.output.assign(2, std::vector<float>(frames));
    if (!reader.Samples(c.output[0]) || !reader.Samples(c.output[1])) {
      error = "the fixture ends inside the samples of \"" + c.name + "\"";
      return false;
    }
    cases.push_back(std::move(c));
  }
  if (!reader.AtEnd()) {
    error = "the fixture holds bytes after its last case";
    return false;
  }
  return true;
}

Difference Compare(const Planar& got, const Planar& expected) {
  Difference d;
  if (got.size() != expected.size()) {
    // Not 0, so a bit-exact check fails too, while the infinite difference exceeds any finite
    // tolerance.
    d.samples = -1;
    d.largest = INFINITY;
    return d;
  }
  for (size_t c = 0; c < expected.size(); ++c) {
    if (got[c].size() != expected[c].size()) {
      d.samples = static_cast<int64_t>(expected[c].size());
      d.largest = INFINITY;
      d.channel = c;
      return d;
    }
    for (size_t j = 0; j < expected[c].size(); ++j) {
      // Comparing bits counts 0.0 and -0.0 as different, though their difference is 0, and equal
      // NaN patterns as the same.
      if (std::bit_cast<uint32_t>(got[c][j]) == std::bit_cast<uint32_t>(expected[c][j])) continue;
      if (d.samples++ == 0) {
        d.channel = c;
        d.frame = j;
      }
      const double difference = std::fabs(double(got[c][j]) - double(expected[c][j]));
      if (!(difference <= d.largest)) d.largest = difference;
    }
  }
  return d;
}

}  // namespace host_render
