// The one interface every processing module of the effect implements.
//
// A module carries a block size, an input and an output format and four
// status words. It refuses to process until a SetFormat has succeeded
// (status 0); a module whose constructor or a lazy allocation failed keeps
// constructionError at -1 for life and processes nothing. Parameter setters
// only store values and set dirtyFlags bits; Update, run at the start of the
// next processing call, applies them. Modules hold no locks: their owner
// serialises every call.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/channel_array.h"
#include "effectlib/kzorvosurr/platform/wave_format.h"

inline constexpr int32_t MaxModuleChannels = 8;

// The end of an Update that reports filter loads: clears dirtyFlags and
// returns 1 when this Update loaded filters or a load since the last Update
// set the bit of value 1, else 0.
inline int32_t FinishLoadUpdate(int32_t& dirtyFlags, bool loaded) {
  const bool reported = loaded || (dirtyFlags & 1) != 0;
  dirtyFlags = 0;
  return reported ? 1 : 0;
}

// 16-bit PCM stereo at 44100 Hz, the format of a module before SetFormat.
WAVEFORMATEXTENSIBLE DefaultModuleFormat();

// The innermost base: block size, formats, mode and Update.
class ModuleBase {
 public:
  ModuleBase();
  virtual ~ModuleBase() = default;
  ModuleBase(const ModuleBase&) = delete;
  ModuleBase& operator=(const ModuleBase&) = delete;

  // Ignores a block size of 0 or less.
  virtual void SetBlockSize(int32_t n);
  virtual int32_t GetBlockSize();
  // Copies the whole 40-byte record into both formats. Refuses (status -1,
  // result -1) a channel count of 0 or more than MaxModuleChannels.
  virtual int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format);
  virtual const WAVEFORMATEXTENSIBLE* GetOutputFormat();
  virtual const WAVEFORMATEXTENSIBLE* GetInputFormat();
  virtual void SetMode(int32_t mode);
  virtual int32_t GetMode();
  // Applies pending changes and clears dirtyFlags; non-zero when something
  // changed. This base version only clears.
  virtual int32_t Update();

  int32_t requestedBlockSize;
  int32_t blockSize;
  WAVEFORMATEXTENSIBLE inputFormat;
  WAVEFORMATEXTENSIBLE outputFormat;
  int32_t dirtyFlags;
  int32_t mode;
  int32_t status;
  int32_t constructionError;
};

// The abstract module. Process calls return the number of frames handled:
// n when the module ran, 0 when it could not. Operations a module does not
// support return 0 and do nothing.
class AudioModule : public ModuleBase {
 public:
  int32_t Update() override = 0;
  virtual int32_t Reserved1();
  virtual int32_t Reserved2();
  // Exactly blockSize frames.
  virtual int32_t ProcessBlock(ChannelArray in, ChannelArray out);
  virtual int32_t ProcessBlockInPlace(ChannelArray buf);
  virtual int32_t ProcessMono(float* a, float* b, int32_t n) = 0;
  virtual int32_t ProcessMonoInPlace(float* a, float* b, int32_t n) = 0;
  virtual int32_t Process(ChannelArray in, ChannelArray out, int32_t n) = 0;
  virtual int32_t ProcessInPlace(ChannelArray buf, int32_t n) = 0;
  // The module's own Update plus the UpdateTree results of its children.
  virtual int32_t UpdateTree() = 0;
  // 5.1 (and 7.1) to stereo into channels 0 and 1. Every read of a frame comes
  // before its two writes, so out may be in. Return n.
  virtual int32_t FoldSixToTwo(ChannelArray in, ChannelArray out, int32_t n);
  virtual int32_t FoldSixToTwoInPlace(ChannelArray buf, int32_t n);
  virtual int32_t FoldEightToTwo(ChannelArray in, ChannelArray out, int32_t n);
  virtual int32_t FoldEightToTwoInPlace(ChannelArray buf, int32_t n);
  // Every output channel k: in[k] when the input has channel k (nothing to
  // copy when the pointers are equal), else zeros. Returns n; n <= 0 does
  // nothing and returns 0.
  virtual int32_t CopyThrough(ChannelArray in, ChannelArray out, int32_t n);
};
