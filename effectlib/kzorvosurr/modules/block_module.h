// The base of every module that works on fixed blocks. A subclass implements
// ProcessBlock (one block of queueBlockSize frames, in to out) and inherits a
// Process that takes any frame count.
//
// While every call brings a whole number of blocks, the blocks are processed
// in the caller's input buffers with no delay. From the first call that does
// not, the module re-blocks through per-channel queues until its format is
// set again, and its output lags its input by one block less one frame (the
// first such frames are zeros). Process is safe in place (out == in).
//
// A module that cannot process (no format accepted yet, a refused format,
// or constructionError set) returns 0 from Process and touches no buffer; a
// block that an accepted module refuses comes out as silence.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"

class BlockModule : public AudioModule {
 public:
  BlockModule() = default;
  ~BlockModule() override;

  // n <= 0 is ignored. A new size once the queues exist drops them; they are
  // made again, at the new size, when the queue path next starts.
  void SetBlockSize(int32_t n) override;
  // Puts the module back on the direct path; the queues restart from zeros
  // when next needed.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  int32_t Update() override;
  int32_t Reserved1() override;
  int32_t Reserved2() override;
  // A subclass returns the frames it handled: the block size, or 0 when it
  // refused the block, whose output is then silence.
  int32_t ProcessBlock(ChannelArray in, ChannelArray out) override;
  int32_t ProcessBlockInPlace(ChannelArray buf) override;
  int32_t ProcessMono(float* a, float* b, int32_t n) override;
  int32_t ProcessMonoInPlace(float* a, float* b, int32_t n) override;
  // Returns n, or 0 with every buffer untouched when status or
  // constructionError is set (a failed queue allocation sets it) or n is
  // negative.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  int32_t ProcessInPlace(ChannelArray buf, int32_t n) override;

  // Makes the queues' memory now, so that the queue path allocates nothing
  // when it starts; the module stays on the path it is on. False when memory
  // is short (what was made is kept, and a later call makes the rest).
  bool ReserveQueues();

  // One queue of queueBlockSize floats per channel slot once the queue path
  // has started; null before.
  float* inputQueues[MaxModuleChannels] = {};
  float* outputQueues[MaxModuleChannels] = {};
  int32_t queueBlockSize = 1;
  int32_t outputAvailable = 0;  // frames at the output queues' start not yet handed out
  int32_t inputFill = 0;        // frames gathered in the input queues
  int32_t queuesActive = 0;

 private:
  int32_t ProcessDirect(ChannelArray in, ChannelArray out, int32_t n);
  int32_t ProcessQueued(ChannelArray in, ChannelArray out, int32_t n);
  bool StartQueues();
  void ReleaseQueues();
  int32_t InputChannels();
  int32_t OutputChannels();

  SampleArray inputQueueStore_[MaxModuleChannels];   // behind inputQueues
  SampleArray outputQueueStore_[MaxModuleChannels];  // behind outputQueues
};
