// The effect object as the module serves it: creation and its failures,
// its interfaces, and the result tables of Initialize and SetParameter with
// what each call leaves in the object and its lanes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/platform/critical_section.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/dispatch_expectations.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

using namespace effect_test;

// Drives the effect object through its class factory and COM interfaces, and reads the fields
// behind them to see what a call really left. Tests that need creation itself, by aggregation or
// under induced failures, take the class factory from here and must release it; the others hold an
// Effect for the length of a scope. The Initialize and SetParameter rows each serve two tests: one
// checks the result codes on fresh objects, the other replays the refused rows in the middle of a
// stream. References are the state that crosses tests, so the fixture checks after each body that
// the module may unload.
IClassFactory* Factory() {
  void* factory = nullptr;
  // A non-fatal check, because gtest's ASSERT macros need a function that returns void.
  EXPECT_EQ(DllGetClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, &factory), S_OK);
  return static_cast<IClassFactory*>(factory);
}

class EffectObject : public ::testing::Test {
 protected:
  // Runs once the test body's locals are gone, so an Effect in the body has already released its
  // object. One reference left over from a body, on an object or on the factory, shows here as
  // S_FALSE.
  void TearDown() override { EXPECT_EQ(DllCanUnloadNow(), S_OK); }
};

TEST_F(EffectObject, AnswersItsFourInterfacesAndHoldsTheModule) {
  Effect effect;
  ASSERT_NE(effect.get(), nullptr);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  void* unknown = nullptr;
  void* dispatch = nullptr;
  void* dual = nullptr;
  void* host = nullptr;
  // Starts as a non-null value so that the null found after the refused query proves the call
  // wrote it.
  void* other = reinterpret_cast<void*>(1);
  ASSERT_EQ(effect->QueryInterface(IID_IUnknown, &unknown), S_OK);
  ASSERT_EQ(effect->QueryInterface(IID_IDispatch, &dispatch), S_OK);
  ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &dual), S_OK);
  // Asks from the dual interface back to the host interface; the comparison with effect.get()
  // below then shows that a round trip ends at the same pointer.
  ASSERT_EQ(static_cast<IUnknown*>(dual)->QueryInterface(IID_ISurroundEffect, &host), S_OK);
  EXPECT_EQ(effect->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(host, effect.get());
  EXPECT_EQ(unknown, static_cast<IUnknown*>(effect.get()));
  // Both interfaces carry dispatch operations, yet a query for IDispatch must give the dual
  // interface's, not those of ISurroundEffect.
  EXPECT_EQ(dispatch, dual);

  // ISurroundEffect's own dispatch operations find no description of it;
  // IOrvoSurrLib's find its empty one.
  UINT count = 0;
  // The count is 1 even though asking this same interface for type information 0 fails on the next
  // call.
  EXPECT_EQ(effect->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  EXPECT_EQ(effect->GetTypeInfo(0, 0, &info), TYPE_E_ELEMENTNOTFOUND);
  ASSERT_EQ(static_cast<IOrvoSurrLib*>(dual)->GetTypeInfo(0, 0, &info), S_OK);
  info->Release();
  // Each successful query added a reference. These four go here and the Effect gives up its own at
  // the end of the scope; one missed would keep the module loaded.
  for (void* held : {unknown, dispatch, dual, host}) static_cast<IUnknown*>(held)->Release();
}

// The product's object answers its two sets of dispatch operations as every
// object of its shape must (the stand-in describes the library unregistered).
TEST_F(EffectObject, DispatchesThroughTheTypeLibrary) {
  Effect effect;
  ASSERT_NE(effect.get(), nullptr);
  void* dual = nullptr;
  ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &dual), S_OK);
  ITypeInfo* info =
      dispatch_expectations::ExpectDualInterfaceDescribed(static_cast<IOrvoSurrLib*>(dual));
  // The helper's checks do not stop this test, so the pointer may be null; when it is not, it
  // carries a reference to give back.
  if (info != nullptr) info->Release();
  dispatch_expectations::ExpectHostInterfaceUndescribed(effect.get());
  static_cast<IUnknown*>(dual)->Release();
}

TEST_F(EffectObject, AggregatesOnlyForIUnknown) {
  IClassFactory* factory = Factory();
  // A controlling object on the stack: Release only counts and never deletes. The count starts at
  // 1 for the test itself, goes to 2 when the host interface is queried and falls back to 1 when
  // that is released.
  struct Outer final : public IUnknown {
    // Needs inner to be set, which happens only after CreateInstance returns; a query arriving
    // during creation would go through a null pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override { return inner->QueryInterface(iid, object); }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    IUnknown* inner = nullptr;
    ULONG references = 1;
  } outer;
  void* object = reinterpret_cast<void*>(1);
  // With an outer object the only interface that may be asked for is IUnknown, since the outer
  // object needs the inner one's own unknown to control its lifetime.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_ISurroundEffect, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &object), S_OK);
  outer.inner = static_cast<IUnknown*>(object);
  void* host = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IID_ISurroundEffect, &host), S_OK);
  EXPECT_EQ(outer.references, 2u);  // the inner object's interfaces count on the outer one
  EXPECT_EQ(InitializeFor(static_cast<ISurroundEffect*>(host), 6, 48000), S_OK);
  static_cast<ISurroundEffect*>(host)->Release();
  // This unknown keeps a count of its own, apart from the outer object's, so dropping its single
  // reference gives 0 and ends the inner object.
  EXPECT_EQ(outer.inner->Release(), 0u);
  factory->Release();
}

TEST_F(EffectObject, CreationFailsCleanlyWhenTheLockCannotBeMade) {
  IClassFactory* factory = Factory();
  FailCriticalSectionInitializations(1);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);
  // The setting outlives the call, so it is put back before another test creates an object.
  FailCriticalSectionInitializations(0);
  factory->Release();
}

// Every allocation of creation refused in turn: the object either cannot
// be made (E_OUTOFMEMORY) or renders; a lane that could not be built in
// full renders nothing, so the output then carries the input as it came.
TEST_F(EffectObject, CreationSurvivesEveryFailedAllocation) {
  // The input and its reference are made before any allocation is refused. Type 1 and variant 3
  // are the starting selection, and 512 is Feed's default buffer length.
  const Planar input = convolver_harness::RandomStream(2, 1024, 3);
  const Planar rendered = ConvolverReference(input, 1, 3, 512);
  IClassFactory* factory = Factory();
  int64_t partial = 0;
  // The index k moves the refusal one allocation further each round. If creation makes N
  // allocations, rounds 0 to N-1 each refuse one, and round N refuses none and ends the loop.
  for (int64_t k = 0;; ++k) {
    SCOPED_TRACE(k);
    void* object = nullptr;
    HRESULT hr;
    const int64_t refusedBefore = allocation_seam::Refusals();
    {
      // The inner block ends the refusals as soon as creation returns; Initialize and Render below
      // allocate freely, so only creation is under test.
      allocation_seam::Scope failing(k, INT64_MAX, 1);
      hr = factory->CreateInstance(nullptr, IID_ISurroundEffect, &object);
    }
    // Tells a round that really hit an allocation from one whose k lies past the last; only the
    // latter must render in full and may end the loop.
    const bool refused = allocation_seam::Refusals() > refusedBefore;
    if (hr != S_OK) {
      EXPECT_EQ(hr, E_OUTOFMEMORY);
      EXPECT_EQ(object, nullptr);
      continue;
    }
    auto* effect = static_cast<ISurroundEffect*>(object);
    EXPECT_EQ(InitializeFor(effect, 2, 48000), S_OK);
    const Planar got = Render(effect, input, Feed{});
    effect->Release();
    if (!refused) {
      EXPECT_TRUE(SameBits(got, rendered));
      break;
    }
    // Creation succeeded although an allocation was refused. The output may still equal the full
    // rendering, when the loss did not touch what this stream uses; otherwise it must be exactly
    // the input, never a mixture.
    if (!SameBits(got, rendered)) {
      EXPECT_TRUE(SameBits(got, input));
      ++partial;
    }
  }
  // Without this the test would also pass if no round had ever reached the case of an object made
  // with an incomplete lane.
  EXPECT_GT(partial, 0);
  factory->Release();
}

// Initialize's arguments, one fault at a time on a valid 5.1 call, in the
// order of the checks (a null format outranks every other fault).
struct InitializeCase {
  const char* name;
  // Edits the arguments of a valid call in place. A std::function rather than a plain pointer,
  // because the rows made in loops capture their channel count or size.
  std::function<void(WAVEFORMATEXTENSIBLE& in, WAVEFORMATEXTENSIBLE& out, uint32_t& value)> change;
  HRESULT expected;
};

const GUID kPcmSubFormat = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

std::vector<InitializeCase> InitializeCases() {
  std::vector<InitializeCase> cases = {
      {"valid", [](auto&, auto&, auto&) {}, S_OK},
      {"value 0", [](auto&, auto&, uint32_t& v) { v = 0; }, E_INVALIDARG},
      {"any non-zero value", [](auto&, auto&, uint32_t& v) { v = 0xFFFFFFFF; }, S_OK},
      {"output of 1 channel", [](auto&, auto& out, auto&) { out = FloatFormat(1, 48000); }, E_INVALIDARG},
      {"output of 6 channels", [](auto&, auto& out, auto&) { out = FloatFormat(6, 48000); }, E_INVALIDARG},
      {"rates differ", [](auto& in, auto&, auto&) { in.Format.nSamplesPerSec = 44100; }, E_INVALIDARG},
      {"both 44100", [](auto& in, auto& out, auto&) { in.Format.nSamplesPerSec = out.Format.nSamplesPerSec = 44100; }, S_OK},
      {"both 96000", [](auto& in, auto& out, auto&) { in.Format.nSamplesPerSec = out.Format.nSamplesPerSec = 96000; }, E_INVALIDARG},
      {"both 0 Hz", [](auto& in, auto& out, auto&) { in.Format.nSamplesPerSec = out.Format.nSamplesPerSec = 0; }, E_INVALIDARG},
      {"widths differ", [](auto&, auto& out, auto&) { out.Format.wBitsPerSample = 16; }, E_INVALIDARG},
      {"both 16 bits", [](auto& in, auto& out, auto&) { in.Format.wBitsPerSample = out.Format.wBitsPerSample = 16; }, E_INVALIDARG},
      {"both 64 bits", [](auto& in, auto& out, auto&) { in.Format.wBitsPerSample = out.Format.wBitsPerSample = 64; }, E_INVALIDARG},
      {"input sub-format PCM", [](auto& in, auto&, auto&) { in.SubFormat = kPcmSubFormat; }, E_INVALIDARG},
      {"output sub-format PCM", [](auto&, auto& out, auto&) { out.SubFormat = kPcmSubFormat; }, E_INVALIDARG},
      {"input PCM tag, 32 bits", [](auto& in, auto&, auto&) { in.Format.wFormatTag = WAVE_FORMAT_PCM; in.Format.cbSize = 0; }, S_OK},
      {"float tags, PCM sub-formats not read",
       [](auto& in, auto& out, auto&) {
         // The sub-format counts only under the extensible tag, so these PCM ones do not matter;
         // the two rows before with the extensible tag kept are refused for the same sub-format.
         in.Format.wFormatTag = out.Format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
         in.SubFormat = out.SubFormat = kPcmSubFormat;
       },
       S_OK},
      {"unknown tag", [](auto& in, auto&, auto&) { in.Format.wFormatTag = 0x1234; }, S_OK},
      {"extension longer than 22 bytes", [](auto& in, auto&, auto&) { in.Format.cbSize = 100; }, S_OK},
      {"value 0 and 4 channels (value first)", [](auto& in, auto&, uint32_t& v) { v = 0; in = FloatFormat(4, 48000); }, E_INVALIDARG},
  };
  // Every count here lies outside the accepted 2, 6 and 8; six is the count the unchanged valid
  // row already has.
  for (uint16_t channels : {0, 1, 3, 4, 5, 7, 9, 16, 0xFFFF}) {
    cases.push_back({"input channels", [channels](auto& in, auto&, auto&) { in = FloatFormat(channels, 48000); }, E_INVALIDARG});
  }
  for (uint16_t channels : {2, 8}) {
    cases.push_back({"input channels", [channels](auto& in, auto&, auto&) { in = FloatFormat(channels, 48000); }, S_OK});
  }
  // An extensible record whose extension is too short to hold a sub-format.
  for (uint16_t size = 0; size < 22; ++size) {
    for (bool input : {true, false}) {
      cases.push_back({"short extension",
                       [size, input](auto& in, auto& out, auto&) { (input ? in : out).Format.cbSize = size; },
                       E_INVALIDARG});
    }
  }
  return cases;
}

TEST_F(EffectObject, InitializeResultsInCheckOrder) {
  for (const InitializeCase& c : InitializeCases()) {
    SCOPED_TRACE(c.name);
    WAVEFORMATEXTENSIBLE in = FloatFormat(6, 48000), out = FloatFormat(2, 48000);
    uint32_t value = 1;
    c.change(in, out, value);
    // A new object for each row, so the state checked below comes from this one call and not from
    // an earlier accepted row.
    Effect effect;
    OrvoSurrLib& object = effect.object();
    EXPECT_EQ(effect->Initialize(&in.Format, &out.Format, value, 0), c.expected);
    EXPECT_EQ(object.Initialized(), c.expected == S_OK);
    // A new object holds 2 channels; a refused call must leave that, even when the row asked for
    // another count.
    EXPECT_EQ(object.inputChannels, c.expected == S_OK ? in.Format.nChannels : 2);
    EXPECT_EQ(effect->Initialize(nullptr, &out.Format, value, 0), E_POINTER);
    // Passes value 0 as well as the null output, so E_POINTER shows that the pointer check comes
    // before the value check.
    EXPECT_EQ(effect->Initialize(&in.Format, nullptr, 0, 0), E_POINTER);
  }
}

// The lane formats as both lanes receive them: float at the input's rate,
// lane 0 with the input's channels and lane 1 with six, no extension.
TEST_F(EffectObject, InitializeFormatsBothLanesAndResetsTheirSelection) {
  Effect effect;
  OrvoSurrLib& object = effect.object();
  // Moves the settings away from their starting values first; otherwise the checks after
  // Initialize could not tell a reset from a value never touched.
  ASSERT_EQ(Set(effect.get(), FilterBypass, 0), S_OK);
  ASSERT_EQ(Set(effect.get(), VirtualizerType, 2), S_OK);
  ASSERT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
  // Written straight into the field, since no buffer is processed here that would advance the
  // stamp.
  object.nextTimeMs = 70;
  WAVEFORMATEXTENSIBLE in = FloatFormat(8, 44100), out = FloatFormat(2, 44100);
  in.Format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;  // the extension is not read
  // Sets every flag bit except bit 2, and the mix must stay 0; the call at the end passes bit 2
  // alone and it becomes 1. Together they show that no other bit matters.
  ASSERT_EQ(effect->Initialize(&in.Format, &out.Format, 1, ~4u), S_OK);
  EXPECT_EQ(object.plainSurroundMix, 0);
  EXPECT_EQ(object.inputChannels, 8);
  for (int32_t lane = 0; lane < 2; ++lane) {
    SCOPED_TRACE(lane);
    const uint16_t channels = lane == 0 ? 8 : 6;
    const WAVEFORMATEXTENSIBLE expect = FloatFormat(channels, 44100, module_test::FloatRecord::Plain);
    // Compares the whole record, extension bytes included, so anything copied over from the
    // input's unread extension would fail.
    EXPECT_EQ(std::memcmp(&object.laneFormats[lane], &expect, sizeof expect), 0);
    SurroundChain& chain = *object.lanes[lane].Get();
    EXPECT_EQ(std::memcmp(&chain.inputFormat, &expect, sizeof expect), 0);
    EXPECT_EQ(chain.status, 0);
    EXPECT_EQ(chain.filterRoute, 0);
    EXPECT_EQ(chain.filteredType, 1);
    EXPECT_EQ(chain.directType, 1);
    EXPECT_EQ(chain.GetVariant(), 3);
    EXPECT_EQ(chain.GetFilterIndex(), 0);
    // The filter route is off, so the virtualizer itself must be running the direct type, not the
    // 2 set before Initialize.
    EXPECT_EQ(chain.virtualizerHandle.Get()->virtualizerType, 1);
  }
  // The up-mix, its pending switch and the time stamp stay.
  EXPECT_EQ(object.stereoUpmixOn, 1);
  EXPECT_EQ(object.switchPending, 1);
  EXPECT_EQ(object.switchCountdown, 512);
  EXPECT_EQ(object.nextTimeMs, 70u);
  ASSERT_EQ(effect->Initialize(&in.Format, &out.Format, 1, 4), S_OK);
  EXPECT_EQ(object.plainSurroundMix, 1);
}

struct ParameterCase {
  const char* name;
  uint8_t id;
  uint8_t size;
  uint32_t value;
  HRESULT expected;
};

// After Initialize: route off, types 1, variant 3, table 0, up-mix off.
const ParameterCase kParameterCases[] = {
    {"size 2", VirtualizerType, 2, 1, E_INVALIDARG},
    {"size 0", FilterBypass, 0, 0, E_INVALIDARG},
    {"id 0", 0, 4, 0, E_INVALIDARG},
    {"id 6", 6, 4, 0, E_INVALIDARG},
    {"id 255", 255, 4, 0, E_INVALIDARG},
    {"bypass 0", FilterBypass, 4, 0, S_OK},
    {"bypass any value", FilterBypass, 4, 0xFFFFFFFF, S_OK},
    {"type 0", VirtualizerType, 4, 0, S_OK},
    {"type in force", VirtualizerType, 4, 1, S_OK},
    {"type 2", VirtualizerType, 4, 2, S_OK},
    {"type 3", VirtualizerType, 4, 3, E_INVALIDARG},
    {"type -1", VirtualizerType, 4, 0xFFFFFFFF, E_INVALIDARG},
    {"variant 0", VirtualizerVariant, 4, 0, S_OK},
    {"variant 2", VirtualizerVariant, 4, 2, S_OK},
    {"variant in force", VirtualizerVariant, 4, 3, E_INVALIDARG},
    {"variant 4", VirtualizerVariant, 4, 4, E_INVALIDARG},
    {"variant -1", VirtualizerVariant, 4, 0xFFFFFFFF, E_INVALIDARG},
    {"index in force", FilterIndex, 4, 0, E_INVALIDARG},
    {"index 1", FilterIndex, 4, 1, S_OK},
    {"index 4", FilterIndex, 4, 4, S_OK},
    {"index 5", FilterIndex, 4, 5, E_INVALIDARG},
    {"up-mix off, in force", StereoUpmix, 4, 0, S_OK},
    {"up-mix on", StereoUpmix, 4, 7, S_OK},
};

// Setting a value already in force is not treated alike: type, bypass and up-mix accept it, while
// variant and filter index answer E_INVALIDARG. The rows therefore depend on the state right after
// Initialize, and each gets a new object.
TEST_F(EffectObject, SetParameterResults) {
  for (const ParameterCase& c : kParameterCases) {
    SCOPED_TRACE(c.name);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), 2, 48000), S_OK);
    uint32_t value = c.value;
    EXPECT_EQ(effect->SetParameter(c.id, c.size, &value), c.expected);
    // The null pointer is reported even on rows whose size or id is also wrong, so it is checked
    // before them.
    EXPECT_EQ(effect->SetParameter(c.id, c.size, nullptr), E_POINTER);
  }
}

// What each accepted parameter leaves in both lanes and their virtualizers.
TEST_F(EffectObject, ParametersReachBothLanes) {
  Effect effect;
  OrvoSurrLib& object = effect.object();
  ASSERT_EQ(InitializeFor(effect.get(), 2, 48000), S_OK);
  // Runs one check on both lanes, handing over each lane and its virtualizer. The steps below
  // build on one another, so their order matters.
  auto each = [&](const std::function<void(SurroundChain&, SpeakerVirtualizer&)>& check) {
    for (auto& lane : object.lanes) check(*lane.Get(), *lane.Get()->virtualizerHandle.Get());
  };
  ASSERT_EQ(Set(effect.get(), VirtualizerType, 2), S_OK);  // route off: the direct type
  each([](SurroundChain& l, SpeakerVirtualizer& v) {
    EXPECT_EQ(l.directType, 2);
    EXPECT_EQ(l.filteredType, 1);
    EXPECT_EQ(v.virtualizerType, 2);
  });
  // The parameter is a bypass: 0 turns the filter route on and any other value turns it off.
  // Switching routes loads that route's remembered type, here 1, into the virtualizer.
  ASSERT_EQ(Set(effect.get(), FilterBypass, 0), S_OK);  // route on: the filtered type
  each([](SurroundChain& l, SpeakerVirtualizer& v) {
    EXPECT_EQ(l.filterRoute, 1);
    EXPECT_EQ(v.virtualizerType, 1);
  });
  // With the route on, this changes the filtered type only; the direct type keeps the 2 set
  // earlier, which returns when the route goes off.
  ASSERT_EQ(Set(effect.get(), VirtualizerType, 0), S_OK);
  ASSERT_EQ(Set(effect.get(), FilterBypass, 5), S_OK);  // off again: the direct type
  each([](SurroundChain& l, SpeakerVirtualizer& v) {
    EXPECT_EQ(l.filterRoute, 0);
    EXPECT_EQ(l.filteredType, 0);
    EXPECT_EQ(v.virtualizerType, 2);
  });
  ASSERT_EQ(Set(effect.get(), VirtualizerVariant, 0), S_OK);
  ASSERT_EQ(Set(effect.get(), FilterIndex, 3), S_OK);
  each([](SurroundChain& l, SpeakerVirtualizer& v) {
    EXPECT_EQ(l.GetVariant(), 0);
    EXPECT_EQ(v.virtualizerVariant, 0);
    EXPECT_EQ(l.GetFilterIndex(), 3);
  });
  // Neither value is a starting value, so the refusal shows that the comparison is with the
  // current setting.
  EXPECT_EQ(Set(effect.get(), VirtualizerVariant, 0), E_INVALIDARG);
  EXPECT_EQ(Set(effect.get(), FilterIndex, 3), E_INVALIDARG);

  // The up-mix: a change arms the switch; the same value again does nothing.
  ASSERT_EQ(Set(effect.get(), StereoUpmix, 7), S_OK);
  EXPECT_EQ(object.stereoUpmixOn, 1);
  EXPECT_EQ(object.switchPending, 1);
  EXPECT_EQ(object.switchCountdown, 512);
  // Set by hand to a value other than 512, so that arming the switch a second time would be seen.
  object.switchCountdown = 100;
  // The 7 was stored as 1, yet sending 7 again counts as no change: it is the on or off state that
  // is compared, not the raw value.
  ASSERT_EQ(Set(effect.get(), StereoUpmix, 7), S_OK);
  EXPECT_EQ(object.switchCountdown, 100);
  EXPECT_EQ(object.switchPending, 1);
}

// Refused calls, before and between the buffers of a run, change nothing
// that is heard: the output is that of a run without them, bit for bit. The
// selection stays the one Initialize sets, so the table's values in force
// are refused too.
TEST_F(EffectObject, RefusedCallsLeaveTheOutputBitIdentical) {
  // Sixteen buffers of 480 frames. This length goes through the re-blocking queues, so frames are
  // held over between calls and a refused call that disturbed them would be heard.
  const Planar input = convolver_harness::RandomStream(2, 16 * 480, 11);
  auto render = [&](bool withRefusals) {
    Effect effect;
    EXPECT_EQ(InitializeFor(effect.get(), 2, 48000), S_OK);
    Feed feed;
    feed.frames = 480;
    feed.before = [&](int32_t k) {
      // Done in both runs, so the refusals fall before and after an accepted change of the up-mix
      // as well.
      if (k == 5) {
        EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
      }
      if (!withRefusals) return;
      for (const ParameterCase& c : kParameterCases) {
        uint32_t value = c.value;
        // Accepted rows are skipped, because they would change the selection and with it the
        // output and the answers expected of later rows.
        if (c.expected != S_OK) {
          EXPECT_NE(effect->SetParameter(c.id, c.size, &value), S_OK);
        }
      }
      for (const InitializeCase& c : InitializeCases()) {
        WAVEFORMATEXTENSIBLE in = FloatFormat(2, 48000), out = FloatFormat(2, 48000);
        uint32_t value = 1;
        c.change(in, out, value);
        // Comes after the row's change because some rows replace the whole input record, which
        // would undo it.
        in.Format.nChannels = 4;  // refused whatever else the case changes
        // Passes flag 4, which an accepted call would store as the plain surround mix, so a
        // refused call that kept its flags could alter the output.
        EXPECT_EQ(effect->Initialize(&in.Format, &out.Format, value, 4), E_INVALIDARG);
      }
    };
    return Render(effect.get(), input, feed);
  };
  EXPECT_TRUE(SameBits(render(true), render(false)));
}

}  // namespace
