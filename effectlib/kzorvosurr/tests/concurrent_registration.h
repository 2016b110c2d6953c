// Registration and unregistration from several threads at once, for the
// tests of both registries. A trial starts registered or unregistered,
// releases its calls together, and is whole when every call succeeded and
// the registry then holds exactly the registered or the unregistered keys
// (only the registered ones when no call unregisters).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "effectlib/kzorvosurr/module_exports.h"

namespace concurrent_registration {

enum class Call { Register, Unregister };

struct Mix {
  const char* name;  // as a test name
  std::vector<Call> calls;
};

inline const Mix kMixes[] = {
    {"FourRegistrations", {Call::Register, Call::Register, Call::Register, Call::Register}},
    {"RegistrationAndUnregistration", {Call::Register, Call::Unregister}},
    {"TwoOfEach", {Call::Register, Call::Unregister, Call::Register, Call::Unregister}},
};

// Names the mix in test output.
inline void PrintTo(const Mix& mix, std::ostream* out) { *out << mix.name; }

// The registry's listing in each of the two states.
struct States {
  std::vector<std::string> registered;
  std::vector<std::string> unregistered;
};

inline HRESULT Run(Call call) {
  return call == Call::Register ? DllRegisterServer() : DllUnregisterServer();
}

// Each call on a thread of its own, `repeats` times in a row, the threads
// released together once all are up; each thread's first failure, or S_OK.
inline std::vector<HRESULT> RunTogether(const std::vector<Call>& calls, int32_t repeats) {
  std::vector<HRESULT> results(calls.size(), S_OK);
  std::atomic<int32_t> waiting{static_cast<int32_t>(calls.size())};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    threads.emplace_back([&, i] {
      --waiting;
      while (waiting.load() > 0) std::this_thread::yield();
      for (int32_t k = 0; k < repeats && results[i] == S_OK; ++k) results[i] = Run(calls[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

// The number of trials of `mix` that were not whole, with what went wrong
// in the first of them in *first.
template <class Listing>
int32_t BrokenTrials(const Mix& mix, int32_t trials, int32_t repeats, const States& states,
                     Listing listing, std::string* first) {
  bool unregisters = false;
  for (Call call : mix.calls) unregisters = unregisters || call == Call::Unregister;
  int32_t broken = 0;
  auto report = [&](int32_t trial, const std::string& what) {
    if (broken++ == 0) *first = "trial " + std::to_string(trial) + ": " + what;
  };
  for (int32_t trial = 0; trial < trials; ++trial) {
    const bool startRegistered = trial % 2 == 0;
    if (DllRegisterServer() != S_OK || (!startRegistered && DllUnregisterServer() != S_OK)) {
      report(trial, "the starting state could not be made");
      continue;
    }
    const std::vector<HRESULT> results = RunTogether(mix.calls, repeats);
    std::string failed;
    for (std::size_t i = 0; i < results.size(); ++i) {
      if (results[i] != S_OK) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(results[i]));
        failed += " call " + std::to_string(i) + " returned " + code;
      }
    }
    const std::vector<std::string> after = listing();
    if (!failed.empty()) {
      report(trial, "a call failed:" + failed);
    } else if (after != states.registered && (!unregisters || after != states.unregistered)) {
      report(trial, "the registry holds " + std::to_string(after.size()) + " lines, neither state");
    }
  }
  return broken;
}

}  // namespace concurrent_registration
