// Registration of the module from several threads at once, in the registry
// kept in the process.
#include <gtest/gtest.h>

#include <string>

#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/tests/concurrent_registration.h"
#include "effectlib/kzorvosurr/tests/in_process_registration.h"

namespace {

using concurrent_registration::Mix;

// Joins the registry fixture to the mix parameter, so each mix runs as a test of its own.
class ConcurrentRegistration : public EmptyRegistry, public ::testing::WithParamInterface<Mix> {};

TEST_P(ConcurrentRegistration, EveryCallSucceedsAndOneStateRemains) {
  const concurrent_registration::States states = {
      in_process_registration::Registered(in_process_registration::ThisProgram()),
      in_process_registration::SharedParents()};
  std::string first;
  // 400 trials, half of them starting registered, with 4 calls in a row per thread:
  // FourRegistrations makes 16 concurrent calls a trial. The text in `first` is streamed only on
  // failure, after BrokenTrials has filled it.
  EXPECT_EQ(concurrent_registration::BrokenTrials(GetParam(), 400, 4, states,
                                                  InProcessRegistryListing, &first),
            0)
      << first;
}

INSTANTIATE_TEST_SUITE_P(Mixes, ConcurrentRegistration,
                         ::testing::ValuesIn(concurrent_registration::kMixes),
                         [](const ::testing::TestParamInfo<Mix>& info) {
                           // gtest builds the test's name from this, so mix names must be unique
                           // and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
