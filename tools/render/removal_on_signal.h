// A file that SIGINT, SIGTERM or SIGHUP removes before the program ends by
// that signal's default action, so that a render stopped by Ctrl-C, a kill
// or a closed terminal leaves no temporary file, and a shell still sees the
// signal (status 128 plus its number). A signal the program was started
// with ignored, as nohup starts it, stays ignored. SIGXFSZ, by which a file
// size limit ends the program, is ignored, so that the write fails instead
// and the failure removes the file.
#pragma once

#include <signal.h>

// Holds the three signals back from the calling thread while it lives, so
// that a file and the handler's record of it change together.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// From now on a stopping signal removes the file `path` names, or none for
// null. `path` stays valid until the next call, which is made with the
// signals held.
void RemoveOnStop(const char* path);
