/*
 * Drives the module's class object through its exports: getting the factory, creating objects,
 * aggregating them and holding the module in memory. The tests reach TestEffect through
 * DllGetClassObject and compare its constructed and destroyed counters with a value read
 * beforehand, since the counts run on from test to test. ModuleTest's TearDown then expects
 * DllCanUnloadNow to return S_OK, so a test must give back each reference and lock it takes, or it
 * fails at the end.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/platform/critical_section.h"
#include "effectlib/kzorvosurr/platform/tests/vtable_slot.h"
#include "effectlib/kzorvosurr/tests/com_test_support.h"

namespace {

using com_test::ModuleTest;

// A non-null filler that is never dereferenced: finding null afterwards proves that the callee
// wrote the result on failure.
void* const kGarbage = reinterpret_cast<void*>(0x5A5A);

using ClassObject = ModuleTest;

// Raw pointers can be compared here because IClassFactory derives singly from IUnknown, so both
// interfaces of the factory share one address.
TEST_F(ClassObject, IsMadeOnceAndKept) {
  void* first = nullptr;
  void* second = nullptr;
  void* asUnknown = nullptr;
  ASSERT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IClassFactory, &first), S_OK);
  ASSERT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IClassFactory, &second), S_OK);
  ASSERT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IUnknown, &asUnknown), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, asUnknown);
  static_cast<IUnknown*>(first)->Release();
  static_cast<IUnknown*>(second)->Release();
  static_cast<IUnknown*>(asUnknown)->Release();
  // No reference is left at this point, so getting the same address again shows that the factory
  // outlives its references.
  void* again = nullptr;
  ASSERT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IClassFactory, &again), S_OK);
  EXPECT_EQ(again, first);
  static_cast<IUnknown*>(again)->Release();
  // The same one on every thread.
  void* elsewhere = nullptr;
  // The join comes before the comparison, so elsewhere is written by the time it is read.
  std::thread([&] {
    EXPECT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IClassFactory, &elsewhere), S_OK);
  }).join();
  EXPECT_EQ(elsewhere, first);
  static_cast<IUnknown*>(elsewhere)->Release();
}

// CLSID_OrvoSurrLib is in the product's class list, but the test program links a list of its own,
// so here it counts as unknown. An interface identifier passed as a class is refused the same way,
// while a served class asked for an unsupported interface gives E_NOINTERFACE.
TEST_F(ClassObject, RefusesOtherClassesInterfacesAndNullResults) {
  void* object = kGarbage;
  EXPECT_EQ(DllGetClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  object = kGarbage;
  EXPECT_EQ(DllGetClassObject(IID_ISurroundEffect, IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  object = kGarbage;
  EXPECT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IClassFactory, nullptr), E_POINTER);
  IClassFactory* factory = com_test::Factory();
  EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, nullptr), E_POINTER);
  factory->Release();
}

// References to the factory, server locks and live objects each hold the module on their own. The
// two locks must both be undone: after the first unlock the answer is still S_FALSE, after the
// second S_OK.
TEST_F(ClassObject, KeepsTheModuleWhileReferencedOrLocked) {
  IClassFactory* factory = com_test::Factory();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  ASSERT_EQ(factory->LockServer(1), S_OK);
  ASSERT_EQ(factory->LockServer(1), S_OK);
  // The calls below use factory without owning a reference, which works only because the class
  // object is kept when its count drops.
  factory->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // An unlock without a lock changes nothing.
  EXPECT_EQ(factory->LockServer(0), E_UNEXPECTED);
  // NewEffect has already released the factory, so from here the effect alone holds the module,
  // until the second of its two references goes.
  ISurroundEffect* effect = com_test::NewEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  effect->AddRef();
  effect->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  effect->Release();
}

// CreateInstance at slot 3 and LockServer at slot 4 of the binary standard.
TEST_F(ClassObject, AnswersThroughTheStandardSlots) {
  IClassFactory* factory = com_test::Factory();
  void* object = nullptr;
  ASSERT_EQ((vtable_slot::Call<HRESULT, IUnknown*, const IID*, void**>(
                factory, 3, nullptr, &IID_ISurroundEffect, &object)),
            S_OK);
  ASSERT_NE(object, nullptr);
  // Slot 2 is IUnknown's Release; a result of 0 shows that CreateInstance handed out exactly one
  // reference.
  EXPECT_EQ((vtable_slot::Call<ULONG>(object, 2)), 0u);
  EXPECT_EQ((vtable_slot::Call<HRESULT, BOOL>(factory, 4, 1)), S_OK);
  EXPECT_EQ((vtable_slot::Call<HRESULT, BOOL>(factory, 4, 0)), S_OK);
  factory->Release();
}

using Creation = ModuleTest;

TEST_F(Creation, MakesIndependentObjectsWithOneIdentity) {
  const int64_t made = TestEffect::constructed;
  IClassFactory* factory = com_test::Factory();
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, &a), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IOrvoSurrLib, &b), S_OK);
  factory->Release();
  EXPECT_EQ(TestEffect::constructed, made + 2);
  auto* effect = static_cast<ISurroundEffect*>(a);
  void* unknown = nullptr;
  void* viaDual = nullptr;
  void* unknownViaDual = nullptr;
  ASSERT_EQ(effect->QueryInterface(IID_IUnknown, &unknown), S_OK);
  ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &viaDual), S_OK);
  ASSERT_EQ(static_cast<IUnknown*>(viaDual)->QueryInterface(IID_IUnknown, &unknownViaDual), S_OK);
  // COM identity rests on IUnknown: asked through any interface, one object must give the same
  // pointer. Other interface pointers may differ within an object, as viaDual and a do, so they
  // cannot be used to compare identity.
  EXPECT_EQ(unknown, unknownViaDual);
  EXPECT_NE(viaDual, a);
  void* other = nullptr;
  ASSERT_EQ(static_cast<IUnknown*>(b)->QueryInterface(IID_IUnknown, &other), S_OK);
  EXPECT_NE(other, unknown);
  void* none = kGarbage;
  EXPECT_EQ(effect->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(effect->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // The first object holds four references: one from creation and three from the queries. Dropping
  // those three leaves one, so the Release that follows must return 0.
  for (void* p : {unknown, viaDual, unknownViaDual, other}) static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(effect->Release(), 0u);
  EXPECT_EQ(static_cast<IUnknown*>(b)->Release(), 0u);
  EXPECT_EQ(TestEffect::destroyed, TestEffect::constructed);
}

TEST_F(Creation, NullsTheResultAndRefusesBadRequests) {
  IClassFactory* factory = com_test::Factory();
  const int64_t made = TestEffect::constructed;
  // The made + 1 checked below covers both calls, so this one has to be refused before anything is
  // constructed.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, nullptr), E_POINTER);
  void* object = kGarbage;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // A refused query destroys what it made.
  EXPECT_EQ(TestEffect::constructed, made + 1);
  EXPECT_EQ(TestEffect::destroyed, TestEffect::constructed);
  factory->Release();
}

// A failed allocation makes nothing; a failed lock destroys what was made.
// Either way the result is E_OUTOFMEMORY and a null pointer, plain or
// aggregated, and the outer object keeps its count.
TEST_F(Creation, ReportsAFailedStepAndLeavesNothing) {
  IClassFactory* factory = com_test::Factory();
  com_test::Outer outer;
  for (bool lockFails : {true, false}) {
    const int64_t made = TestEffect::constructed;
    // The casts give both elements the type IUnknown*, which the initializer list needs to deduce
    // its own.
    for (IUnknown* aggregate : {static_cast<IUnknown*>(nullptr), static_cast<IUnknown*>(&outer)}) {
      // An aggregated request must ask for IUnknown; otherwise it would end in
      // CLASS_E_NOAGGREGATION and never reach the failing step.
      const IID& iid = aggregate == nullptr ? IID_ISurroundEffect : IID_IUnknown;
      void* object = kGarbage;
      if (lockFails) {
        // Armed afresh for each creation, since one failure serves one call.
        FailCriticalSectionInitializations(1);
        EXPECT_EQ(factory->CreateInstance(aggregate, iid, &object), E_OUTOFMEMORY);
      } else {
        // The seam refuses only non-throwing requests, so this case depends on the factory
        // allocating with the nothrow form.
        allocation_seam::Scope failing(0);
        EXPECT_EQ(factory->CreateInstance(aggregate, iid, &object), E_OUTOFMEMORY);
      }
      EXPECT_EQ(object, nullptr);
    }
    // With a failing lock the plain and the aggregated attempt each construct an object, hence 2;
    // with a failing allocation no constructor runs.
    EXPECT_EQ(TestEffect::constructed, made + (lockFails ? 2 : 0));
    EXPECT_EQ(TestEffect::destroyed, TestEffect::constructed);
    EXPECT_EQ(outer.references, 1u);
  }
  factory->Release();
}

// Free-threaded: objects and references made and dropped on many threads at
// once leave every count where it started.
TEST_F(Creation, BalancesCountsAcrossThreads) {
  const int64_t made = TestEffect::constructed;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 300; ++i) {
        ISurroundEffect* effect = com_test::NewEffect();
        void* dual = nullptr;
        EXPECT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &dual), S_OK);
        // The reference held through dual keeps the object alive past this release; the next line
        // destroys it.
        effect->Release();
        static_cast<IUnknown*>(dual)->Release();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Four threads make 300 objects each, 1200 in all; the joins above make the counters final
  // before they are read.
  EXPECT_EQ(TestEffect::constructed, made + 1200);
  EXPECT_EQ(TestEffect::destroyed, TestEffect::constructed);
}

using Aggregation = ModuleTest;

TEST_F(Aggregation, IsRefusedUnlessIUnknownIsAsked) {
  IClassFactory* factory = com_test::Factory();
  const int64_t made = TestEffect::constructed;
  com_test::Outer outer;
  for (const IID* iid : {&IID_ISurroundEffect, &IID_IOrvoSurrLib, &IID_IDispatch}) {
    void* object = kGarbage;
    EXPECT_EQ(factory->CreateInstance(&outer, *iid, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
  }
  // The refusal comes before construction, so the counter has not moved.
  EXPECT_EQ(TestEffect::constructed, made);
  factory->Release();
}

// The inner unknown counts its own references; every interface of the
// object hands IUnknown's operations to the outer object.
TEST_F(Aggregation, DelegatesToTheOuterObject) {
  IClassFactory* factory = com_test::Factory();
  com_test::Outer outer;
  void* innerObject = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &innerObject), S_OK);
  factory->Release();
  // Takes over the creation reference. Until inner is set, Outer answers E_NOINTERFACE for
  // anything but IUnknown, and the query for IID_IOrvoSurrLib below would fail.
  outer.inner = static_cast<IUnknown*>(innerObject);
  // Creation must not add a reference to the outer object: it owns the inner one, and a count in
  // return would form a cycle.
  EXPECT_EQ(outer.references, 1u);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);

  void* effect = nullptr;
  // Although the query goes to the inner unknown, the reference it yields is counted on the outer
  // object, which rises to 2.
  ASSERT_EQ(outer.inner->QueryInterface(IID_ISurroundEffect, &effect), S_OK);
  EXPECT_NE(effect, innerObject);
  EXPECT_EQ(outer.references, 2u);
  auto* surround = static_cast<ISurroundEffect*>(effect);
  surround->AddRef();
  EXPECT_EQ(outer.references, 3u);
  surround->Release();

  void* identity = nullptr;
  ASSERT_EQ(surround->QueryInterface(IID_IUnknown, &identity), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  void* dual = nullptr;
  // This travels from surround to Outer::QueryInterface, which passes it on to the inner unknown.
  // The count of 4 is the initial one plus surround, identity and dual.
  ASSERT_EQ(surround->QueryInterface(IID_IOrvoSurrLib, &dual), S_OK);
  EXPECT_EQ(outer.references, 4u);
  static_cast<IUnknown*>(dual)->Release();
  static_cast<IUnknown*>(identity)->Release();
  surround->Release();
  EXPECT_EQ(outer.references, 1u);

  // Asked for IUnknown, the inner unknown answers with itself and raises its own count to 2, so
  // the release returns 1 and the outer count stays put.
  void* innerAgain = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IID_IUnknown, &innerAgain), S_OK);
  EXPECT_EQ(innerAgain, innerObject);
  EXPECT_EQ(outer.inner->Release(), 1u);
  EXPECT_EQ(outer.references, 1u);

  const int64_t destroyedBefore = TestEffect::destroyed;
  // The inner object's life ends with its own count, whatever the outer count, which is still 1.
  EXPECT_EQ(outer.inner->Release(), 0u);
  EXPECT_EQ(TestEffect::destroyed, destroyedBefore + 1);
}

}  // namespace
