#include "tools/render/removal_on_signal.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

std::atomic<const char*> removed{nullptr};

// With the default action back, the signal raised again ends the program.
extern "C" void RemoveAndStop(int signal) {
  if (const char* path = removed.exchange(nullptr)) std::remove(path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : kStopSignals) {
    if (std::signal(s, RemoveAndStop) == SIG_IGN) std::signal(s, SIG_IGN);
  }
}

}  // namespace

// Windows has no signal mask to hold them back with, and runs a SIGINT
// handler on a thread of its own: a stop in the moment a file is made or
// put in place may leave it.
StopSignalsHeld::StopSignalsHeld() = default;
StopSignalsHeld::~StopSignalsHeld() = default;

void RemoveOnStop(const char* path) {
  if (path != nullptr) InstallOnce();
  removed.store(path);
}
