// Registration of the Windows module through the system registry and the
// system's type-library functions. This program links the module's code and
// resources, so it registers itself in the module's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/platform/tests/other_locale.h"
#include "effectlib/kzorvosurr/platform/tests/system_registry_listing.h"
#include "effectlib/kzorvosurr/platform/wide_text.h"
#include "effectlib/kzorvosurr/tests/concurrent_registration.h"
#include "effectlib/kzorvosurr/tests/registered_keys.h"
#include "effectlib/kzorvosurr/tests/system_registration.h"

#include <oleauto.h>

namespace {

using Lines = std::vector<std::string>;

Lines RegisteredListing() {
  Lines lines;
  for (const std::string& tree : registered_keys::RegisteredTrees) {
    const Lines below = SystemRegistryListing(HKEY_CLASSES_ROOT, "HKCR", tree);
    lines.insert(lines.end(), below.begin(), below.end());
  }
  // Joining the trees in turn does not give sorted order: "KzOrvoSurr.OrvoSurrLib.1" sorts before
  // "KzOrvoSurr.OrvoSurrLib\CLSID", because '.' is less than '\', yet its tree is read later.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The FLAGS the system writes: the library's own (TLIBATTR).
std::string TypeLibraryFlags(const std::string& path) {
  ITypeLib* library = nullptr;
  // REGKIND_NONE loads the library without registering it, so reading the flags cannot write the
  // very keys under test.
  EXPECT_EQ(LoadTypeLibEx(WideFromUtf8(path).c_str(), REGKIND_NONE, &library), S_OK);
  if (library == nullptr) return std::string();
  TLIBATTR* attributes = nullptr;
  EXPECT_EQ(library->GetLibAttr(&attributes), S_OK);
  const std::string flags = std::to_string(attributes->wLibFlags);
  // The attributes belong to the library, so they are copied into the string first and handed back
  // before the library itself is released.
  library->ReleaseTLibAttr(attributes);
  library->Release();
  return flags;
}

using SystemRegistration = system_registration::Unregistered;

TEST_F(SystemRegistration, WritesExactlyWhatTheInProcessRegistryGets) {
  const std::string path = system_registration::ThisProgram();
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(RegisteredListing(), registered_keys::RegisteredKeys(path, TypeLibraryFlags(path)));
  // Registering over existing keys must succeed and leave the same listing.
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(RegisteredListing(), registered_keys::RegisteredKeys(path, TypeLibraryFlags(path)));
}

TEST_F(SystemRegistration, UnregistersEveryKeyAndKeepsTheSharedParents) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(DllUnregisterServer(), S_OK);
  // An absent tree adds no lines, so an empty listing means that all six trees are gone.
  EXPECT_EQ(RegisteredListing(), Lines());
  for (const char* parent : {"AppID", "CLSID", "Interface", "TypeLib"}) {
    EXPECT_FALSE(SystemRegistryListing(HKEY_CLASSES_ROOT, "HKCR", parent).empty()) << parent;
  }
  EXPECT_EQ(DllUnregisterServer(), S_OK);
}

// Calls from several threads at once: the system registry and the system's
// type-library functions see one registration or unregistration at a time.
TEST_F(SystemRegistration, ConcurrentCallsEachSucceedAndLeaveOneState) {
  const std::string path = system_registration::ThisProgram();
  const concurrent_registration::States states = {
      registered_keys::RegisteredKeys(path, TypeLibraryFlags(path)), Lines()};
  for (const concurrent_registration::Mix& mix : concurrent_registration::kMixes) {
    std::string first;
    EXPECT_EQ(concurrent_registration::BrokenTrials(mix, 40, 2, states, RegisteredListing, &first),
              0)
        << mix.name << ", " << first;
  }
}

// The caller's thread locale, whatever it is, is its own again afterwards.
TEST_F(SystemRegistration, GivesTheCallerItsThreadLocaleBack) {
  const LCID original = GetThreadLocale();
  const LCID other = OtherThanSystemLocale();
  ASSERT_TRUE(SetThreadLocale(other));
  EXPECT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), other);
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), other);
  SetThreadLocale(original);
}

}  // namespace
