/*
 * Works the design figures back out of the stored filter coefficients and compares them with
 * tables in Hz and dB, for each rate and preset. Poles give corner, centre and bandwidth; the peak
 * gain comes from evaluating the transfer function over a range of frequencies. The frequency
 * tables are indexed by preset alone, so one set of targets serves all three rates. A separate
 * test holds one row to exact float values, which the tolerant comparisons cannot do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "effectlib/kzorvosurr/data/bass_presets.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRates[BassPresetRateCount] = {32000.0, 44100.0, 48000.0};

// The design every row follows, the same in Hz at every rate.
constexpr double kCorner[BassPresetsPerRate] = {187, 280.22, 467, 700, 933, 1166, 1398, 1861};
constexpr double kCentre[BassPresetsPerRate][3] = {
    {38.7, 58.1, 77.5},     {58.1, 87.1, 116.2},    {96.8, 145.2, 193.7},  {145.2, 217.9, 290.5},
    {193.7, 290.5, 387.3},  {242.1, 363.1, 484.1},  {290.5, 435.7, 580.9}, {387.3, 580.9, 774.6}};
constexpr double kBandwidth[BassPresetsPerRate][3] = {
    {20, 30, 40},    {30, 45, 60},     {50, 75, 100},    {75, 112.5, 150},
    {100, 150, 200}, {125, 187.5, 250}, {150, 225, 300}, {200, 300, 400}};
constexpr double kBandPeakDb[3] = {3.0, 1.5, 0.0};

// Row 9 is 1 x 8 + 1: rate index 1 (44100 Hz), preset 1.
TEST(BassPresets, DefaultRowAsFirstTuned) {
  const float row9[16] = {0.0391381793f, 0.960861802f, 0.00301234517f, 1.99566197f,
                          -0.99573487f,  0.00379780191f, 1.99344516f,  -0.993609071f,
                          0.00425605802f, 1.99119687f,  -0.991487861f, 100.0f,
                          10.0f,          0.707945764f, 1.41253757f,   0.707945764f};
  for (int32_t c = 0; c < 16; ++c) EXPECT_EQ(BassPresets[9].values[c], row9[c]) << "column " << c;
}

// Magnitude in dB of g (1 - z^-2) / (1 - c1 z^-1 - c2 z^-2) at f Hz.
double BandGainDb(const float* band, double f, double fs) {
  // A delay of one sample at f Hz is a turn by -2 pi f / fs on the unit circle.
  const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
  const std::complex<double> z2 = z1 * z1;
  const std::complex<double> h = double(band[0]) * (1.0 - z2) / (1.0 - double(band[1]) * z1 - double(band[2]) * z2);
  return 20.0 * std::log10(std::abs(h));
}

TEST(BassPresets, EveryRowFollowsTheDesign) {
  for (int32_t rate = 0; rate < BassPresetRateCount; ++rate) {
    const double fs = kRates[rate];
    for (int32_t preset = 0; preset < BassPresetsPerRate; ++preset) {
      const float* row = BassPresets[rate * BassPresetsPerRate + preset].values;
      SCOPED_TRACE(testing::Message() << fs << " Hz, preset " << preset);

      const double pole = row[BassColumnLowPassPole];
      EXPECT_NEAR(row[BassColumnLowPassGain], 1.0 - pole, 1e-7);
      // Inverts p = exp(-2 pi fc / fs). For row 9, -ln(0.960861802) is 0.0399247, and times 44100
      // / (2 pi) that gives 280.22 Hz, the corner of preset 1. The tolerance is relative, half a
      // percent.
      EXPECT_NEAR(-std::log(pole) * fs / (2.0 * kPi), kCorner[preset], 0.005 * kCorner[preset]);

      const int32_t first[3] = {BassColumnBandPass1, BassColumnBandPass2, BassColumnBandPass3};
      for (int32_t n = 0; n < 3; ++n) {
        const float* band = row + first[n];
        // A conjugate pole pair of radius r and angle w has c1 = 2 r cos w and c2 = -r r, so c2
        // gives the radius and c1 then the angle. In band 1 of row 9, r = sqrt(0.99573487) =
        // 0.997865, a bandwidth of 30 Hz.
        const double radius = std::sqrt(-double(band[2]));
        const double centre = std::acos(band[1] / (2.0 * radius)) * fs / (2.0 * kPi);
        EXPECT_NEAR(-std::log(radius) * fs / kPi, kBandwidth[preset][n], 0.005 * kBandwidth[preset][n]);
        EXPECT_NEAR(centre, kCentre[preset][n], 0.005 * kCentre[preset][n]);
        double peakDb = -1e9;
        // The sweep starts from the centre just recovered, in about 4000 steps, fine enough for
        // the 0.01 dB tolerance below.
        for (double f = 0.5 * centre; f < 1.5 * centre; f += centre / 4000.0) {
          peakDb = std::max(peakDb, BandGainDb(band, f, fs));
        }
        EXPECT_NEAR(peakDb, kBandPeakDb[n], 0.01) << "band " << n + 1;
      }

      EXPECT_EQ(row[BassColumnFallRate], 100.0f);
      EXPECT_EQ(row[BassColumnRiseRate], 10.0f);
      EXPECT_EQ(row[BassColumnEnvelopeWeight], 0.707945764f);
      EXPECT_EQ(row[14], 1.41253757f);
      EXPECT_EQ(row[BassColumnMonoGain], 0.707945764f);
    }
  }
}

}  // namespace
