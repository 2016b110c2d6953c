// A file that a stopping signal removes before the program ends by that
// signal's default action, so that a render stopped by Ctrl-C, a kill or a
// closed terminal leaves no temporary file, and a shell still sees the
// signal (status 128 plus its number). The stopping signals are SIGINT,
// SIGTERM and SIGHUP (POSIX only; see removal_on_signal_windows.cpp). A
// signal the program was started with ignored, as nohup starts it, stays
// ignored. SIGXFSZ, by which a file size limit ends the program, is
// ignored, so that the write fails instead and the failure removes the
// file.
#pragma once

#include <cstddef>

// Holds the stopping signals back from the calling thread while it lives,
// so that a file and the handler's record of it change together.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  // The signal mask it replaced: room for a sigset_t, kept out of this
  // header for the systems that have none (the POSIX source checks the
  // room).
  alignas(std::max_align_t) unsigned char previous_[128];
};

// From now on a stopping signal removes the file `path` names, or none for
// null. `path` stays valid until the next call, which is made with the
// signals held.
void RemoveOnStop(const char* path);
