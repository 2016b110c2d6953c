// The interfaces of the effect class OrvoSurrLib (CLSID_OrvoSurrLib), as a
// host sees them. The host drives the effect through ISurroundEffect; the
// class also answers IUnknown, IDispatch and the dual IOrvoSurrLib of its
// type library, which has no members of its own.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/modules/channel_array.h"
#include "effectlib/kzorvosurr/platform/com_interfaces.h"
#include "effectlib/kzorvosurr/platform/wave_format.h"

// The identifiers of ISurroundEffect::SetParameter, each with a 32-bit value.
enum SurroundParameterId : uint8_t {
  // 0: the stereo filter stage runs after the virtualizer; any other value:
  // no filter stage.
  FilterBypass = 1,
  // 0 to 2: the virtualizer type of the route in force.
  VirtualizerType = 2,
  // 0 to 3: the head-response variant.
  VirtualizerVariant = 3,
  // 0 to 4: the stereo filter table.
  FilterIndex = 4,
  // 0 off, anything else on: stereo input is up-mixed to six channels.
  StereoUpmix = 5,
};

// Derives from IUnknown, not IDispatch: its last four slots have
// IDispatch's signatures, but the type library does not describe this
// interface, so only GetTypeInfoCount succeeds (it reports one description).
struct ISurroundEffect : public IUnknown {
  // Negotiates the formats: 2, 6 or 8 input channels, 2 output channels,
  // both 32-bit float at 44100 or 48000 Hz. `value` must not be 0; bit 2 of
  // `flags` selects the plain surround variant of the dry fold-down.
  // E_POINTER for a null format, E_INVALIDARG for any other refusal.
  virtual HRESULT Initialize(const WAVEFORMATEX* in, const WAVEFORMATEX* out,
                             uint32_t value, uint32_t flags) = 0;
  // One SurroundParameterId; `size` must be 4. E_POINTER for a null value,
  // E_INVALIDARG for a refused one.
  virtual HRESULT SetParameter(uint8_t id, uint8_t size, uint32_t* value) = 0;
  // Renders one buffer of `frames` frames stamped `timeMs` milliseconds: the
  // input buffers are rendered in place and channels 0 and 1 copied to the
  // two output buffers. `scratch` is null or holds at least six buffers and
  // no fewer than the input.
  virtual HRESULT Process(ChannelArray in, ChannelArray out, uint32_t frames,
                          uint32_t timeMs, ChannelArray scratch) = 0;
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count,
                                LCID lcid, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID iid, LCID lcid, WORD flags,
                         DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argumentError) = 0;
};

// The dual interface of the type library: IDispatch's operations only.
struct IOrvoSurrLib : public IDispatch {};
