#include "tools/render/removal_on_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A lock-free atomic, the one kind of object besides volatile sig_atomic_t
// that a handler may read.
std::atomic<const char*> removed{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kStopSignals) sigaddset(&set, s);
  return set;
}

// Only async-signal-safe calls. SA_RESETHAND has put the default action
// back, so the signal raised again ends the program, at the latest when the
// handler returns.
extern "C" void RemoveAndStop(int signal) {
  if (const char* path = removed.exchange(nullptr)) unlink(path);
  raise(signal);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = RemoveAndStop;
  action.sa_mask = StopSignals();  // one handler at a time
  action.sa_flags = SA_RESETHAND;
  for (int s : kStopSignals) {
    struct sigaction previous = {};
    if (sigaction(s, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
  }
  // A file size limit then fails the write (EFBIG), and the failure removes
  // the file, where the signal would end the program and leave it.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof previous_ && alignof(sigset_t) <= alignof(std::max_align_t));
  const sigset_t stop = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stop, reinterpret_cast<sigset_t*>(previous_));
}

StopSignalsHeld::~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(previous_), nullptr); }

void RemoveOnStop(const char* path) {
  if (path != nullptr) InstallOnce();
  removed.store(path);
}
