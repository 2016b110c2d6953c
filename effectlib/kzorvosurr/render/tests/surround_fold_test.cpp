// The fold out of place, as a peer engine takes its inputs, gives the bits
// of the fold in place that the convolver runs, NaN payloads included, and
// touches only its five slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/render/surround_fold.h"
#include "effectlib/kzorvosurr/tests/support/float_bits.h"

namespace {

TEST(SurroundFold, OutOfPlaceGivesTheBitsOfInPlace) {
  constexpr int32_t kFrames = 515;  // groups of four and a rest
  std::mt19937 generator(31);
  for (int32_t channels : {2, 6, 8}) {
    SCOPED_TRACE(channels);
    std::vector<std::vector<float>> input(8, std::vector<float>(kFrames));
    for (auto& c : input) {
      for (float& v : c) v = float_bits::AnyFloat(generator, 8);
    }
    std::vector<std::vector<float>> inPlace = input, apart(8, std::vector<float>(kFrames, 7.0f));
    std::vector<const float*> source;
    std::vector<float*> same, separate;
    for (int32_t c = 0; c < 8; ++c) {
      source.push_back(input[size_t(c)].data());
      same.push_back(inPlace[size_t(c)].data());
      separate.push_back(apart[size_t(c)].data());
    }
    FoldSurroundChannels(same.data(), same.data(), channels, kFrames);
    FoldSurroundChannels(source.data(), separate.data(), channels, kFrames);
    const std::vector<int32_t> slots = channels == 2 ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0, 1, 2, 4, 5};
    for (int32_t c = 0; c < 8; ++c) {
      const bool slot = std::find(slots.begin(), slots.end(), c) != slots.end();
      for (int32_t t = 0; t < kFrames; ++t) {
        const float got = apart[size_t(c)][size_t(t)];
        ASSERT_EQ(float_bits::Bits(got), float_bits::Bits(slot ? inPlace[size_t(c)][size_t(t)] : 7.0f))
            << "slot " << c << ", frame " << t;
      }
    }
  }
}

}  // namespace
