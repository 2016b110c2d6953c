/*
 * Turns calls of any frame count into blocks of queueBlockSize. Process chooses the path: whole
 * blocks run in the caller's input buffers through ProcessDirect, and the first other count starts
 * the queues, which then serve the calls until SetFormat or a different block size clears
 * queuesActive. Both paths replace a block by zeros when the block call returns 0.
 */
#include "effectlib/kzorvosurr/modules/block_module.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// memmove, because ProcessQueued shifts a queue's remainder down within itself, where source and
// destination can overlap.
void CopyFrames(float* dst, const float* src, int32_t frames) {
  std::memmove(dst, src, sizeof(float) * static_cast<size_t>(frames));
}

void ZeroFrames(float* dst, int32_t frames) { std::fill(dst, dst + frames, 0.0f); }

}  // namespace

BlockModule::~BlockModule() = default;

void BlockModule::SetBlockSize(int32_t n) {
  // Process takes a remainder by queueBlockSize, so a 0 must not get in here.
  if (n <= 0) return;
  if (n != queueBlockSize) {
    ReleaseQueues();
    queuesActive = 0;
  }
  requestedBlockSize = n;
  blockSize = n;
  queueBlockSize = n;
}

int32_t BlockModule::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  // The flag drops even when the base refuses the format. The queue memory stays for StartQueues
  // to clear and use again.
  queuesActive = 0;
  return AudioModule::SetFormat(format);
}

int32_t BlockModule::Update() { return 0; }
int32_t BlockModule::Reserved1() { return 0; }
int32_t BlockModule::Reserved2() { return 0; }
int32_t BlockModule::ProcessBlock(ChannelArray, ChannelArray) { return 0; }
int32_t BlockModule::ProcessBlockInPlace(ChannelArray) { return 0; }
int32_t BlockModule::ProcessMono(float*, float*, int32_t) { return 0; }
int32_t BlockModule::ProcessMonoInPlace(float*, float*, int32_t) { return 0; }

int32_t BlockModule::ProcessInPlace(ChannelArray buf, int32_t n) { return Process(buf, buf, n); }

int32_t BlockModule::InputChannels() {
  return std::min<int32_t>(inputFormat.Format.nChannels, MaxModuleChannels);
}

int32_t BlockModule::OutputChannels() {
  return std::min<int32_t>(outputFormat.Format.nChannels, MaxModuleChannels);
}

int32_t BlockModule::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (n < 0 || status != 0 || constructionError != 0) return 0;
  // Once the queues run, whole blocks go through them too, since they hold frames not yet handed
  // out. With blocks of 256, a call of 512 goes direct, one of 300 starts the queues, and a later
  // 512 stays queued.
  if (queuesActive == 0 && n % queueBlockSize == 0) return ProcessDirect(in, out, n);
  return ProcessQueued(in, out, n);
}

int32_t BlockModule::ProcessDirect(ChannelArray in, ChannelArray out, int32_t n) {
  const int32_t block = queueBlockSize;
  const int32_t inputs = InputChannels();
  // The direct path writes outputs in the input buffers: never more of them
  // than there are inputs.
  const int32_t outputs = std::min(inputs, OutputChannels());
  for (int32_t p = 0; p < n; p += block) {
    float* blockChannels[MaxModuleChannels] = {};
    for (int32_t c = 0; c < inputs; ++c) blockChannels[c] = in[c] + p;
    // The block overwrites the caller's input, even when out is elsewhere.
    if (ProcessBlockInPlace(blockChannels) == 0) {
      for (int32_t c = 0; c < outputs; ++c) ZeroFrames(blockChannels[c], block);
    }
    if (out != in) {
      for (int32_t c = 0; c < outputs; ++c) CopyFrames(out[c] + p, in[c] + p, block);
    }
  }
  return n;
}

int32_t BlockModule::ProcessQueued(ChannelArray in, ChannelArray out, int32_t n) {
  if (queuesActive == 0 && !StartQueues()) return 0;

  const int32_t block = queueBlockSize;
  const int32_t inputs = InputChannels(), outputs = OutputChannels();
  int32_t inPos = 0, outPos = 0;
  // Between calls inputFill + outputAvailable is block - 1. With block 4 and calls of 3 frames,
  // the first takes 3 and gives 3 zeros (3 + 0); the second takes 1, processes the block, takes 2
  // and gives 3 (2 + 1).
  while (inPos < n || outPos < n) {
    // Take input first: in place, the frames about to be overwritten by
    // output have always been read already.
    const int32_t take = std::min(block - inputFill, n - inPos);
    if (take > 0) {
      for (int32_t c = 0; c < inputs; ++c) CopyFrames(inputQueues[c] + inputFill, in[c] + inPos, take);
      inPos += take;
      inputFill += take;
    }
    const int32_t give = std::min(outputAvailable, n - outPos);
    if (give > 0) {
      outputAvailable -= give;
      for (int32_t c = 0; c < outputs; ++c) {
        CopyFrames(out[c] + outPos, outputQueues[c], give);
        if (outputAvailable > 0) CopyFrames(outputQueues[c], outputQueues[c] + give, outputAvailable);
      }
      outPos += give;
    }
    // The output queues are empty whenever the input queues are full, so the new block overwrites
    // nothing still owed.
    if (inputFill == block) {
      if (ProcessBlock(inputQueues, outputQueues) == 0) {
        for (int32_t c = 0; c < outputs; ++c) ZeroFrames(outputQueues[c], block);
      }
      inputFill -= block;
      outputAvailable = block;
    }
  }
  return n;
}

// Sets neither the queue pointers nor constructionError, so a shortage here leaves the direct path
// usable.
bool BlockModule::ReserveQueues() {
  for (int32_t c = 0; c < MaxModuleChannels; ++c) {
    if (!inputQueueStore_[c].Reserve(queueBlockSize) || !outputQueueStore_[c].Reserve(queueBlockSize)) return false;
  }
  return true;
}

bool BlockModule::StartQueues() {
  const int32_t block = queueBlockSize;
  for (int32_t c = 0; c < MaxModuleChannels; ++c) {
    for (auto [store, queue] : {std::pair{&inputQueueStore_[c], &inputQueues[c]},
                                std::pair{&outputQueueStore_[c], &outputQueues[c]}}) {
      // Reserved queues are only cleared here.
      if (!store->ReserveCleared(block)) {
        constructionError = -1;
        return false;
      }
      *queue = store->Data();
    }
  }
  inputFill = 0;
  // Up to block - 1 input frames can wait for their block to fill; this many zeros in advance let
  // each call still return all n frames.
  outputAvailable = block - 1;
  queuesActive = 1;
  return true;
}

// The caller must clear queuesActive as well, or ProcessQueued would copy through the null
// pointers.
void BlockModule::ReleaseQueues() {
  for (int32_t c = 0; c < MaxModuleChannels; ++c) {
    inputQueueStore_[c].Release();
    outputQueueStore_[c].Release();
    inputQueues[c] = nullptr;
    outputQueues[c] = nullptr;
  }
}
