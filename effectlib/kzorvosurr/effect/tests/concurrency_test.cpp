// The free-threaded object under load: two threads render buffer after
// buffer while others change every parameter and re-negotiate the format.
// Built with ThreadSanitizer in CI, where any unserialised access fails the
// run; elsewhere it checks that the output stays finite.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

namespace {

using namespace effect_test;

TEST(Concurrency, ProcessWhileParametersAndFormatsChange) {
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, 48000), S_OK);
  // Eight channels of input and scratch serve every format the other
  // threads may choose.
  constexpr int32_t kFrames = 480, kBuffers = 600;
  const Planar noise = convolver_harness::RandomStream(8, kFrames, 1);
  std::atomic<bool> done{false};
  std::atomic<int64_t> changes{0};

  std::thread parameters([&] {
    for (uint32_t i = 0; !done; ++i) {
      Set(effect.get(), uint8_t(1 + i % 5), (i / 5) % 6);
      ++changes;
    }
  });
  std::thread formats([&] {
    const uint16_t channels[] = {2, 6, 8, 2};
    for (uint32_t i = 0; !done; ++i) {
      InitializeFor(effect.get(), channels[i % 4], i % 3 == 0 ? 44100 : 48000, i & 4);
      std::this_thread::yield();
    }
  });

  // Two hosts render at once, each into buffers of its own.
  auto render = [&](uint32_t seed) {
    Host host(effect.get(), 8, kFrames);
    bool finite = true;
    for (int32_t k = 0; k < kBuffers; ++k) {
      // Now and then a gap, so that the dry window and the fade run too.
      const uint32_t stamp = uint32_t(k) * 10 + (k % 50 == 49 ? 100 : 0);
      const Planar out = host.Call(noise, 0, kFrames, stamp + seed, (k + seed) % 7 != 3);
      for (const auto& c : out) {
        for (float x : c) finite = finite && std::isfinite(x);
      }
    }
    return finite;
  };
  bool otherFinite = false;
  std::thread other([&] { otherFinite = render(3); });
  const bool finite = render(0);
  other.join();
  done = true;
  parameters.join();
  formats.join();
  EXPECT_TRUE(finite);
  EXPECT_TRUE(otherFinite);
  EXPECT_GT(changes.load(), 0);
}

}  // namespace
