/*
 * Sets up the effect object and turns the host's format and parameter calls into calls on its two
 * lanes. Initialize judges the formats from its arguments alone, then, under the lock, stores one
 * format per lane, applies it, resets the selection and prepares the lane. SetParameter relays a
 * selection to both lanes alike, or arms the up-mix switch that Process carries out over the
 * following buffers. The stored formats serve twice more: ReformatLane reuses them to restart a
 * lane in mid-stream, and a nonzero rate in lane 0's marks the object as initialised.
 */
#include "effectlib/kzorvosurr/effect/orvo_surr_lib.h"

#include <cstddef>
#include <cstring>

namespace {

// The sub-format of an extensible record, read only when its extension is
// there: false for a record too short to hold one.
bool ExtensibleIsFloat(const WAVEFORMATEX* format) {
  if (format->cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) return false;
  GUID subFormat;
  // Copied bytewise, because a WAVEFORMATEX pointer promises no alignment fit for reading a GUID
  // in place.
  std::memcpy(&subFormat,
              reinterpret_cast<const unsigned char*>(format) + offsetof(WAVEFORMATEXTENSIBLE, SubFormat),
              sizeof subFormat);
  return subFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
}

bool SubFormatAccepted(const WAVEFORMATEX* format) {
  return format->wFormatTag != WAVE_FORMAT_EXTENSIBLE || ExtensibleIsFloat(format);
}

WAVEFORMATEXTENSIBLE LaneFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  WAVEFORMATEXTENSIBLE f;
  // The extension size, channel mask and sub-format stay 0; the tag alone says that the samples
  // are float.
  std::memset(&f, 0, sizeof f);
  f.Format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
  f.Format.nChannels = channels;
  f.Format.nSamplesPerSec = rate;
  f.Format.wBitsPerSample = bits;
  // Six channels of 32 bits give 6 * 32 / 8 = 24 bytes a frame, and at 48000 Hz 1152000 bytes a
  // second.
  f.Format.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.Format.nAvgBytesPerSec = f.Format.nBlockAlign * rate;
  return f;
}

}  // namespace

OrvoSurrLib::OrvoSurrLib() {
  MakeSurroundChainHandle(lanes[0]);
  MakeSurroundChainHandle(lanes[1]);
}

HRESULT OrvoSurrLib::FinalConstruct() {
  if (!lock.Initialize()) return E_OUTOFMEMORY;
  inputChannels = 2;
  switchPending = 0;
  switchCountdown = 0;
  nextTimeMs = 0;
  stereoUpmixOn = 0;
  resetCountdown = 0;
  fadeInPending = 0;
  plainSurroundMix = 1;
  return S_OK;
}

IUnknown* OrvoSurrLib::FindInterface(REFIID iid) {
  // IUnknown is reached through both bases, so the cast must name one, and it must be the same one
  // each time: COM compares IUnknown pointers to tell objects apart. No reference is added here.
  if (iid == IID_IUnknown || iid == IID_ISurroundEffect) return static_cast<ISurroundEffect*>(this);
  if (iid == IID_IDispatch || iid == IID_IOrvoSurrLib) return static_cast<IOrvoSurrLib*>(this);
  return nullptr;
}

// The checks run before the lock and before the first write, so a refused format leaves an earlier
// set-up in force.
HRESULT OrvoSurrLib::Initialize(const WAVEFORMATEX* in, const WAVEFORMATEX* out, uint32_t value,
                                uint32_t flags) {
  if (in == nullptr || out == nullptr) return E_POINTER;
  if (value == 0) return E_INVALIDARG;
  if (in->nChannels != 2 && in->nChannels != 6 && in->nChannels != 8) return E_INVALIDARG;
  if (out->nChannels != 2) return E_INVALIDARG;
  if (in->nSamplesPerSec != out->nSamplesPerSec) return E_INVALIDARG;
  if (in->nSamplesPerSec != 44100 && in->nSamplesPerSec != 48000) return E_INVALIDARG;
  if (in->wBitsPerSample != out->wBitsPerSample || in->wBitsPerSample != 32) return E_INVALIDARG;
  if (!SubFormatAccepted(in) || !SubFormatAccepted(out)) return E_INVALIDARG;

  CriticalSectionGuard hold(lock);
  inputChannels = static_cast<uint8_t>(in->nChannels);
  // Bit value 4 picks the weights of the dry fold that Process plays after a time gap; the lanes
  // do not see it.
  plainSurroundMix = (flags & 4) != 0 ? 1 : 0;
  laneFormats[0] = LaneFormat(in->nChannels, in->nSamplesPerSec, in->wBitsPerSample);
  laneFormats[1] = LaneFormat(6, in->nSamplesPerSec, in->wBitsPerSample);
  // Everything Process can need is made here, where a host can hear of a
  // failure; a lane that could not be built at creation stays silent, as
  // it would have been with any format.
  bool made = true;
  for (int32_t i = 0; i < 2; ++i) {
    lanes[i].SetFormat(&laneFormats[i]);
    if (SurroundChain* lane = lanes[i].Get()) {
      lane->ResetSelection();
      // Prepare stands left of made so that lane 1 is still prepared after lane 0 has failed.
      made = lane->Prepare() == 0 && made;
    }
  }
  if (!made) {
    // Not initialised: Process renders nothing until an Initialize succeeds.
    laneFormats[0] = laneFormats[1] = WAVEFORMATEXTENSIBLE{};
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT OrvoSurrLib::SetParameter(uint8_t id, uint8_t size, uint32_t* value) {
  if (value == nullptr) return E_POINTER;
  if (size != 4) return E_INVALIDARG;
  const uint32_t v = *value;
  SurroundChain* const chains[2] = {lanes[0].Get(), lanes[1].Get()};
  auto each = [&](auto&& apply) {
    for (SurroundChain* lane : chains) {
      if (lane != nullptr) apply(*lane);
    }
  };

  // Identifiers 3 and 4 refuse the value in force, as lane 0 reports it.
  auto setUnlessInForce = [&](uint32_t highest, int32_t (SurroundChain::*get)(),
                              void (SurroundChain::*set)(int32_t)) {
    // Compared while unsigned, so a value too large for int32_t is refused before the casts below.
    // After Initialize the variant is 3: setting 3 again is refused, 2 is taken.
    if (v > highest) return E_INVALIDARG;
    const int32_t inForce = chains[0] != nullptr ? (chains[0]->*get)() : 0;
    if (static_cast<int32_t>(v) == inForce) return E_INVALIDARG;
    each([&](SurroundChain& lane) { (lane.*set)(static_cast<int32_t>(v)); });
    return S_OK;
  };

  CriticalSectionGuard hold(lock);
  switch (id) {
    case FilterBypass:
      // The sense is inverted: 0 turns the filter route on, any other value turns it off.
      each([&](SurroundChain& lane) { lane.SetFilterRoute(v == 0); });
      return S_OK;
    case VirtualizerType: {
      if (v > 2) return E_INVALIDARG;
      const int32_t type = static_cast<int32_t>(v);
      each([&](SurroundChain& lane) {
        // Only the road in force takes the new type. With the route off and both types 1, a value
        // of 2 changes directType alone, and turning the route on later brings type 1 back.
        if (lane.filterRoute != 0 && lane.filteredType != type) lane.SetFilteredType(type);
        if (lane.filterRoute == 0 && lane.directType != type) lane.SetDirectType(type);
      });
      return S_OK;
    }
    case VirtualizerVariant:
      return setUnlessInForce(3, &SurroundChain::GetVariant, &SurroundChain::SetVariant);
    case FilterIndex:
      return setUnlessInForce(4, &SurroundChain::GetFilterIndex, &SurroundChain::SetFilterIndex);
    case StereoUpmix: {
      const uint8_t on = v != 0 ? 1 : 0;
      if (on == stereoUpmixOn) return S_OK;
      if (switchPending != 0) {
        // Back to the lane in force before the switch was heard: the lane
        // that was warming up must not keep what it rendered meanwhile.
        switchPending = 0;
        // stereoUpmixOn still names the lane being given up, so this must come before the
        // assignment below: 0, 1, 0 within the window clears lane 1. Before a successful
        // Initialize there is no format to hand on.
        if (Initialized()) ReformatLane(stereoUpmixOn != 0 ? 1 : 0);
      } else {
        switchPending = 1;
        // Process renders before it counts down. With 480-frame stereo buffers and scratch, the
        // count goes 512, 32, -448: two buffers play the old lane and the third cross-fades.
        switchCountdown = WindowFrames;
      }
      stereoUpmixOn = on;
      return S_OK;
    }
    default:
      return E_INVALIDARG;
  }
}

void OrvoSurrLib::ReformatLane(int32_t index) { lanes[index].SetFormat(&laneFormats[index]); }
