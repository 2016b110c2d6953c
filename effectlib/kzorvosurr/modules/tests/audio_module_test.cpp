/*
 * Checks the behaviour that modules inherit from their base through a probe class: initial state,
 * format and block-size rules, folding to two channels and copying through. Each test builds its
 * own module, so none depends on the order of the others. Some output buffers are pre-filled with
 * a non-zero value, so that an untouched sample can be told from a written zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effectlib/kzorvosurr/modules/tests/probe_module.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

// Lets floats be compared by representation, since EXPECT_EQ on the floats themselves would accept
// -0.0f for 0.0f.
uint32_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}

using module_test::FloatFormat;
using module_test::Planar;

TEST(AudioModule, ConstructionDefaults) {
  ProbeModule m;
  EXPECT_EQ(m.GetBlockSize(), 128);
  EXPECT_EQ(m.requestedBlockSize, 128);
  EXPECT_EQ(m.GetMode(), 2);
  // status starts at -1 even though the default formats checked below are already filled in; a
  // successful SetFormat brings it to 0.
  EXPECT_EQ(m.status, -1);
  EXPECT_EQ(m.constructionError, 0);
  EXPECT_EQ(m.dirtyFlags, 0);
  for (const WAVEFORMATEXTENSIBLE* f : {m.GetInputFormat(), m.GetOutputFormat()}) {
    EXPECT_EQ(f->Format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f->Format.nChannels, 2);
    EXPECT_EQ(f->Format.nSamplesPerSec, 44100u);
    // 44100 frames of 4 bytes each, two channels of 16 bits, make 176400.
    EXPECT_EQ(f->Format.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f->Format.nBlockAlign, 4);
    EXPECT_EQ(f->Format.wBitsPerSample, 16);
    EXPECT_EQ(f->Format.cbSize, 0);
    EXPECT_EQ(f->dwChannelMask, 0u);
    const uint8_t zeros[16] = {};
    EXPECT_EQ(std::memcmp(&f->SubFormat, zeros, 16), 0);
  }
}

TEST(AudioModule, SetFormatCopiesWholeRecord) {
  ProbeModule m;
  WAVEFORMATEXTENSIBLE f = FloatFormat(6, 48000);
  f.dwChannelMask = 0x3f;
  EXPECT_EQ(m.SetFormat(&f), 0);
  EXPECT_EQ(m.status, 0);
  // 40 bytes is the full WAVEFORMATEXTENSIBLE, so the mask and sub-format are compared too, and
  // one call must set both sides.
  EXPECT_EQ(std::memcmp(m.GetInputFormat(), &f, 40), 0);
  EXPECT_EQ(std::memcmp(m.GetOutputFormat(), &f, 40), 0);
}

TEST(AudioModule, SetFormatRefusesChannelCountsBeyondTheFramework) {
  ProbeModule m;
  // Eight channels rather than the default two, so that the count surviving each refusal is known
  // to come from this call.
  const WAVEFORMATEXTENSIBLE good = FloatFormat(8, 44100);
  ASSERT_EQ(m.SetFormat(&good), 0);
  // One below and one above the accepted counts, then the largest 16-bit value, which would be
  // negative if read as signed.
  for (uint16_t channels : {uint16_t{0}, uint16_t{9}, uint16_t{65535}}) {
    const WAVEFORMATEXTENSIBLE bad = FloatFormat(channels, 44100);
    EXPECT_EQ(m.SetFormat(&bad), -1);
    EXPECT_EQ(m.status, -1);
    EXPECT_EQ(m.GetInputFormat()->Format.nChannels, 8) << "a refused format is not copied";
  }
  EXPECT_EQ(m.SetFormat(nullptr), -1);
}

TEST(AudioModule, BlockSizeIgnoresNonPositive) {
  ProbeModule m;
  m.SetBlockSize(512);
  EXPECT_EQ(m.GetBlockSize(), 512);
  m.SetBlockSize(0);
  m.SetBlockSize(-4);
  EXPECT_EQ(m.GetBlockSize(), 512);
  EXPECT_EQ(m.requestedBlockSize, 512);
}

TEST(ModuleBase, UpdateClearsDirtyFlags) {
  ModuleBase base;
  base.dirtyFlags = -1;
  EXPECT_EQ(base.Update(), 0);
  EXPECT_EQ(base.dirtyFlags, 0);
}

TEST(Fold, SixToTwoConstantsBitForBit) {
  ProbeModule m;
  const float c = 0.707f, g = 1.414f, d = 2.707f;
  EXPECT_EQ(Bits(c), 0x3F34FDF4u);
  EXPECT_EQ(Bits(g), 0x3FB4FDF4u);
  EXPECT_EQ(Bits(d), 0x402D3F7Du);

  // The 9.0f fill shows that the silent right output is really written as zero: only the left
  // input is set.
  Planar in(6, 1), out(2, 1, 9.0f);
  in.data[0][0] = 1.0f;
  EXPECT_EQ(m.FoldSixToTwo(in.channels(), out.channels(), 1), 1);
  // A front channel gives 1.414 / 2.707, about 0.522; the centre below is first scaled by 0.707
  // and reaches both sides at about 0.369.
  EXPECT_EQ(Bits(out.data[0][0]), Bits((1.0f * g) / d));
  EXPECT_EQ(Bits(out.data[1][0]), 0u);

  Planar centre(6, 1);
  centre.data[2][0] = 1.0f;
  m.FoldSixToTwo(centre.channels(), out.channels(), 1);
  EXPECT_EQ(Bits(out.data[0][0]), Bits((c * g) / d));
  EXPECT_EQ(Bits(out.data[1][0]), Bits((c * g) / d));
}

// The sums run left to right before the gain: a mix whose rounding depends on
// that order.
TEST(Fold, EvaluationOrder) {
  ProbeModule m;
  // Floats near 1e8 are 8 apart, so 0.707 * 3 and 0.707 * 5 are each rounded away when added to
  // it, and the opposite 1e8 then leaves 0. Cancelling the large values first would leave about
  // 5.656. The eight-channel fold adds 0.5 and 7 afterwards, which survive.
  const float v[8] = {1e8f, -1e8f, 3.0f, 5.0f, -1e8f, 1e8f, 0.5f, 7.0f};
  Planar in(8, 1), out(2, 1);
  for (int k = 0; k < 8; ++k) in.data[size_t(k)][0] = v[k];
  const float c = 0.707f, g = 1.414f, d = 2.707f;
  m.FoldSixToTwo(in.channels(), out.channels(), 1);
  EXPECT_EQ(Bits(out.data[0][0]), Bits(((((c * v[2]) + v[0]) + c * v[3]) + v[4]) * g / d));
  EXPECT_EQ(Bits(out.data[1][0]), Bits(((((c * v[2]) + v[1]) + c * v[3]) + v[5]) * g / d));
  m.FoldEightToTwo(in.channels(), out.channels(), 1);
  EXPECT_EQ(Bits(out.data[0][0]), Bits((((((c * v[2]) + v[0]) + c * v[3]) + v[4]) + v[6]) * g / d));
  EXPECT_EQ(Bits(out.data[1][0]), Bits((((((c * v[2]) + v[1]) + c * v[3]) + v[5]) + v[7]) * g / d));
}

TEST(Fold, InPlaceFormsTouchOnlyTheFrontPair) {
  ProbeModule m;
  Planar buf(8, 64), copy(8, 64);
  for (int k = 0; k < 8; ++k) {
    for (int i = 0; i < 64; ++i) buf.data[size_t(k)][size_t(i)] = float(k * 100 + i);
  }
  // Taken before the in-place call, which overwrites channels 0 and 1 although they are also its
  // inputs.
  copy.data = buf.data;
  Planar expect(2, 64);
  m.FoldEightToTwo(copy.channels(), expect.channels(), 64);
  EXPECT_EQ(m.FoldEightToTwoInPlace(buf.channels(), 64), 64);
  EXPECT_EQ(buf.data[0], expect.data[0]);
  EXPECT_EQ(buf.data[1], expect.data[1]);
  for (int k = 2; k < 8; ++k) EXPECT_EQ(buf.data[size_t(k)], copy.data[size_t(k)]);

  Planar six(6, 10, 1.0f);
  EXPECT_EQ(m.FoldSixToTwoInPlace(six.channels(), 10), 10);
  for (int k = 2; k < 6; ++k) EXPECT_EQ(six.data[size_t(k)], std::vector<float>(10, 1.0f));
  // A fold hands back n unchanged even when it is negative, whereas CopyThrough returns 0 for a
  // negative count.
  EXPECT_EQ(m.FoldSixToTwo(six.channels(), six.channels(), 0), 0);
  EXPECT_EQ(m.FoldSixToTwo(six.channels(), six.channels(), -3), -3);
}

// A module that produces six channels from two, as a copy-through test needs.
class WideningModule : public ProbeModule {
 public:
  // Sets the two formats directly because SetFormat gives both sides the same record.
  WideningModule() {
    inputFormat.Format.nChannels = 2;
    outputFormat.Format.nChannels = 6;
  }
};

TEST(CopyThrough, CopiesPresentChannelsAndZeroFillsTheRest) {
  WideningModule m;
  Planar in(2, 32), out(6, 32, 5.0f);
  for (int i = 0; i < 32; ++i) in.data[0][size_t(i)] = float(i), in.data[1][size_t(i)] = float(-i);
  EXPECT_EQ(m.CopyThrough(in.channels(), out.channels(), 32), 32);
  EXPECT_EQ(out.data[0], in.data[0]);
  EXPECT_EQ(out.data[1], in.data[1]);
  for (int k = 2; k < 6; ++k) EXPECT_EQ(out.data[size_t(k)], std::vector<float>(32, 0.0f));
}

TEST(CopyThrough, SameArraysAndEmptyCallsWriteNothing) {
  ProbeModule m;
  Planar buf(2, 8, 3.0f);
  EXPECT_EQ(m.CopyThrough(buf.channels(), buf.channels(), 8), 8);
  EXPECT_EQ(buf.data[0], std::vector<float>(8, 3.0f));
  Planar out(2, 8, 7.0f);
  EXPECT_EQ(m.CopyThrough(buf.channels(), out.channels(), 0), 0);
  EXPECT_EQ(m.CopyThrough(buf.channels(), out.channels(), -5), 0);
  EXPECT_EQ(out.data[0], std::vector<float>(8, 7.0f));
}

}  // namespace
