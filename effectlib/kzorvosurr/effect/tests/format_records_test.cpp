// Format records that hosts get wrong: records cut short before their
// extension, and random records, each answered as the format rules say and
// each accepted one rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

namespace {

using namespace effect_test;

// The rules, written out independently of the object: what Initialize must
// answer for a pair of complete records (no null pointer).
HRESULT Expected(const WAVEFORMATEXTENSIBLE& in, const WAVEFORMATEXTENSIBLE& out, uint32_t value) {
  if (value == 0) return E_INVALIDARG;
  const uint16_t c = in.Format.nChannels;
  if ((c != 2 && c != 6 && c != 8) || out.Format.nChannels != 2) return E_INVALIDARG;
  const uint32_t rate = in.Format.nSamplesPerSec;
  if (rate != out.Format.nSamplesPerSec || (rate != 44100 && rate != 48000)) return E_INVALIDARG;
  if (in.Format.wBitsPerSample != 32 || out.Format.wBitsPerSample != 32) return E_INVALIDARG;
  for (const WAVEFORMATEXTENSIBLE* f : {&in, &out}) {
    if (f->Format.wFormatTag != WAVE_FORMAT_EXTENSIBLE) continue;
    if (f->Format.cbSize < 22 || !(f->SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)) return E_INVALIDARG;
  }
  return S_OK;
}

// A record of exactly 18 bytes in its own allocation, so that a read of the
// extension it does not have is a read past its end.
std::unique_ptr<unsigned char[]> Bare(const WAVEFORMATEX& f) {
  std::unique_ptr<unsigned char[]> record(new unsigned char[sizeof f]);
  std::memcpy(record.get(), &f, sizeof f);
  return record;
}

TEST(FormatRecords, ExtensibleTagOnABareRecordIsRefusedUnread) {
  for (bool input : {true, false}) {
    for (uint16_t size : {0, 1, 21}) {
      SCOPED_TRACE(testing::Message() << (input ? "input" : "output") << " cbSize " << size);
      WAVEFORMATEXTENSIBLE in = FloatFormat(6, 48000), out = FloatFormat(2, 48000);
      (input ? in : out).Format.cbSize = size;
      auto bareIn = Bare(in.Format), bareOut = Bare(out.Format);
      Effect effect;
      EXPECT_EQ(effect->Initialize(input ? reinterpret_cast<const WAVEFORMATEX*>(bareIn.get()) : &in.Format,
                                   input ? &out.Format : reinterpret_cast<const WAVEFORMATEX*>(bareOut.get()), 1, 0),
                E_INVALIDARG);
    }
  }
  // A bare record with another tag needs no extension.
  const WAVEFORMATEXTENSIBLE in = FloatFormat(6, 48000, module_test::FloatRecord::Plain),
                             out = FloatFormat(2, 48000, module_test::FloatRecord::Plain);
  auto bareIn = Bare(in.Format), bareOut = Bare(out.Format);
  Effect effect;
  EXPECT_EQ(effect->Initialize(reinterpret_cast<const WAVEFORMATEX*>(bareIn.get()),
                               reinterpret_cast<const WAVEFORMATEX*>(bareOut.get()), 1, 0),
            S_OK);
}

// Valid records with random fields replaced, by random bits or by values
// near the accepted ones, offered in turn to one object, as a host that
// re-negotiates would; every accepted pair renders a buffer.
TEST(FormatRecords, RandomRecordsAreAnsweredByTheRules) {
  std::mt19937 random(20240611);
  auto pick = [&](std::initializer_list<uint32_t> near) {
    if (random() % 3 == 0) return static_cast<uint32_t>(random());
    return *(near.begin() + random() % near.size());
  };
  const Planar input = convolver_harness::RandomStream(8, 512, 13);
  int32_t accepted = 0, refused = 0;
  Effect effect;
  for (int32_t trial = 0; trial < 3000; ++trial) {
    WAVEFORMATEXTENSIBLE f[2] = {FloatFormat(6, 48000), FloatFormat(2, 48000)};
    uint32_t value = random() % 8 == 0 ? pick({0, 1}) : 1;
    for (WAVEFORMATEXTENSIBLE& r : f) {
      auto field = [&] { return random() % 5 == 0; };
      if (field()) r.Format.wFormatTag = uint16_t(pick({WAVE_FORMAT_PCM, WAVE_FORMAT_IEEE_FLOAT, WAVE_FORMAT_EXTENSIBLE}));
      if (field()) r.Format.nChannels = uint16_t(pick({0, 1, 2, 4, 6, 8}));
      if (field()) r.Format.nSamplesPerSec = pick({0, 22050, 44100, 48000, 96000});
      if (field()) r.Format.wBitsPerSample = uint16_t(pick({8, 16, 24, 32}));
      if (field()) r.Format.cbSize = uint16_t(pick({0, 21, 22, 64}));
      if (field()) r.Format.nBlockAlign = uint16_t(random());
      if (field()) r.Format.nAvgBytesPerSec = uint32_t(random());
      if (field()) r.SubFormat.Data1 = pick({1, 3});
      if (field()) r.SubFormat.Data4[7] = uint8_t(random());
      if (field()) r.dwChannelMask = uint32_t(random());
    }
    SCOPED_TRACE(trial);
    const HRESULT expected = Expected(f[0], f[1], value);
    ASSERT_EQ(effect->Initialize(&f[0].Format, &f[1].Format, value, random()), expected);
    if (expected != S_OK) {
      ++refused;
      continue;
    }
    ++accepted;
    Feed feed;
    feed.rate = f[0].Format.nSamplesPerSec;
    const Planar got = Render(effect.get(), Slice(Planar(input.begin(), input.begin() + f[0].Format.nChannels), 0, 512), feed);
    for (const auto& c : got) {
      for (float x : c) ASSERT_TRUE(std::isfinite(x));
    }
  }
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
