// The standard forms of a module that processes planar buffers through
// Process: ProcessInPlace is Process(buf, buf, n), UpdateTree is the module's
// own Update (a leaf; owners of children override it), and the one-channel
// operations are not supported (0, nothing done).
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"

class PlanarModule : public AudioModule {
 public:
  int32_t ProcessMono(float*, float*, int32_t) override { return 0; }
  int32_t ProcessMonoInPlace(float*, float*, int32_t) override { return 0; }
  int32_t ProcessInPlace(ChannelArray buf, int32_t n) override { return Process(buf, buf, n); }
  int32_t UpdateTree() override { return Update(); }
};
