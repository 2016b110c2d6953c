// The effect object, the module's one served class (CLSID_OrvoSurrLib): two
// processing lanes behind the host's ISurroundEffect.
//
// Lane 0 renders the input as it comes (2, 6 or 8 channels); lane 1 renders
// six channels and takes stereo input, up-mixed, while the stereo up-mix is
// on. Initialize formats both lanes and resets their selection;
// SetParameter changes the selection in both lanes or the up-mix; Process
// renders one buffer, hiding discontinuities: after a gap in the time stamps
// it restarts both lanes and plays a dry stereo fold-down for a 512-frame
// window before fading the lanes back in over one buffer, and after an up-mix
// change it runs both lanes for a 512-frame window before cross-fading to
// the new one over one buffer.
//
// Free-threaded: every operation of ISurroundEffect but the four dispatch
// ones holds the object's lock while it touches the object, Process for the
// whole of its work. Initialize makes all the memory that processing can
// need (transform plans, filter spectra, re-blocking queues, for both lanes
// and the filter stage), so Process allocates nothing, whatever parameter
// changes, buffer sizes and time gaps come between the calls.
//
// The COM glue (com_object.h) supplies IUnknown's operations; the fields are
// public for the tests.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/effect/surround_chain.h"
#include "effectlib/kzorvosurr/effect/surround_effect.h"
#include "effectlib/kzorvosurr/platform/critical_section.h"
#include "effectlib/kzorvosurr/type_library_dispatch.h"

class OrvoSurrLib : public TypeLibraryDispatch<ISurroundEffect, IID_ISurroundEffect>,
                    public TypeLibraryDispatch<IOrvoSurrLib, IID_IOrvoSurrLib> {
 public:
  // The dry window after a time gap and the switch window, in frames.
  static constexpr int32_t WindowFrames = 512;

  // Makes the two lanes, lane 0 first; a lane that cannot be made stays an
  // empty handle, which every operation skips.
  OrvoSurrLib();

  // E_OUTOFMEMORY when the lock cannot be initialised; then the starting
  // values of the fields.
  HRESULT FinalConstruct();
  IUnknown* FindInterface(REFIID iid);

  // Checks, in this order: E_POINTER for a null format; E_INVALIDARG for a
  // value of 0, an input of other than 2, 6 or 8 channels, an output of
  // other than 2, rates that differ or are neither 44100 nor 48000, widths
  // that differ or are not 32 bits, and, for the input and then the output,
  // an extensible record shorter than its 22 bytes of extension or with
  // another sub-format than IEEE float (other tags are not checked). Then
  // formats lane 0 for the input's channel count and lane 1 for six, both
  // 32-bit float at the input's rate, resets both lanes' selection (filter
  // route off, types 1, variant 3, table 0) and makes what they can need to
  // process. The up-mix, a pending switch, the windows and the expected time
  // stamp stay. E_OUTOFMEMORY when that memory cannot be had: the object
  // is then not initialised (Process renders nothing) until an Initialize
  // succeeds.
  HRESULT Initialize(const WAVEFORMATEX* in, const WAVEFORMATEX* out, uint32_t value,
                     uint32_t flags) override;
  // E_POINTER for a null value, E_INVALIDARG for a size other than 4, an
  // unknown id, a value out of range and, for VirtualizerVariant and
  // FilterIndex, the value already in force. A refusal changes nothing.
  HRESULT SetParameter(uint8_t id, uint8_t size, uint32_t* value) override;
  // E_POINTER for a null in or out; before a successful Initialize nothing
  // is rendered and the buffers are left as they are. Otherwise S_OK.
  HRESULT Process(ChannelArray in, ChannelArray out, uint32_t frames, uint32_t timeMs,
                  ChannelArray scratch) override;

  // Steps of Process, run with the lock held; public for the tests.
  // The buffer's duration in whole milliseconds at lane 0's rate, in
  // unsigned 32-bit arithmetic as the time stamps are.
  uint32_t BufferDuration(uint32_t frames) const;
  // Restarts both lanes and arms the dry window and the fade-in when the
  // stamp lies later than expected by more than `duration`; a pending switch
  // is dropped. The next stamp expected is this one plus `duration`.
  void CheckTimeGap(uint32_t timeMs, uint32_t duration);
  // While the dry window or the fade-in is pending: the dry stereo fold of
  // `in` into scratch channels 0 and 1 or, without scratch during the dry
  // window, straight into out. When out[0] or out[1] is one of the input
  // buffers, no fold is written without scratch: in the window an output
  // channel on an input buffer then plays what the lanes leave there, and
  // one of the host's own keeps what the host left in it.
  void MakeDrySignal(ChannelArray in, ChannelArray out, uint32_t frames, ChannelArray scratch);
  // Renders `in` in place through the lane in force, or through both while a
  // switch runs its window and cross-fade.
  void RenderLanes(ChannelArray in, uint32_t frames, ChannelArray scratch);
  // The dry window, or the rendered channels 0 and 1 with the fade-in from
  // the dry signal.
  void WriteOutput(ChannelArray in, ChannelArray out, uint32_t frames, ChannelArray scratch);

  // Formats lane `index` afresh with its lane format: its renderers restart
  // empty.
  void ReformatLane(int32_t index);
  bool Initialized() const { return laneFormats[0].Format.nSamplesPerSec != 0; }

  CriticalSection lock;
  uint8_t inputChannels = 2;
  SurroundChainHandle lanes[2];
  // Zero until Initialize writes them.
  WAVEFORMATEXTENSIBLE laneFormats[2] = {};
  uint8_t switchPending = 0;
  int32_t switchCountdown = 0;
  uint32_t nextTimeMs = 0;
  uint8_t stereoUpmixOn = 0;
  int32_t resetCountdown = 0;
  uint8_t fadeInPending = 0;
  uint8_t plainSurroundMix = 1;

 private:
  void SwitchLanes(ChannelArray in, uint32_t frames, ChannelArray scratch);
};
