/*
 * Drives the in-process registry through the functions of registry.h and mostly compares its whole
 * content as lines of text, so that an unexpected key or value fails a test as surely as a missing
 * one. The store is shared by the program, so the tests run on the EmptyRegistry fixture, which
 * clears it before and after each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/platform/registry.h"

namespace {

using Lines = std::vector<std::string>;
constexpr RegistryRoot kCR = RegistryRoot::ClassesRoot;

using InProcessRegistry = EmptyRegistry;

TEST_F(InProcessRegistry, CreatesPathsAndListsKeysAndValues) {
  // Creating the deepest key also makes A and A\B, which is why the next write finds A\B.
  ASSERT_EQ(RegistryCreateKey(kCR, "A\\B\\C"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "A\\B", "", "default"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "A\\B\\C", "Named", "x y"), S_OK);
  ASSERT_EQ(RegistryCreateKey(RegistryRoot::LocalMachine, "Soft"), S_OK);
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\A", "HKCR\\A\\B", "HKCR\\A\\B @ = default", "HKCR\\A\\B\\C",
                   "HKCR\\A\\B\\C Named = x y", "HKLM\\Soft"}));
  std::string text;
  EXPECT_EQ(RegistryReadString(kCR, "A\\B\\C", "Named", &text), S_OK);
  EXPECT_EQ(text, "x y");
  // C exists but has no default value; a missing value and a missing key give the same result.
  EXPECT_EQ(RegistryReadString(kCR, "A\\B\\C", "", &text), RegistryNotFound);
  EXPECT_EQ(RegistryReadString(kCR, "A\\X", "", &text), RegistryNotFound);
  EXPECT_EQ(RegistryReadString(kCR, "A", "", nullptr), E_POINTER);
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, "A"));
}

TEST_F(InProcessRegistry, NamesIgnoreAsciiCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(RegistryCreateKey(kCR, "Clsid\\Key"), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCR, "CLSID\\KEY\\Sub"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "clsid\\key", "Value", "1"), S_OK);
  // The second write replaces the text under the name's first spelling, hence "Value = 2" and not
  // "VALUE = 2".
  ASSERT_EQ(RegistrySetString(kCR, "CLSID\\Key", "VALUE", "2"), S_OK);
  EXPECT_TRUE(RegistryKeyExists(kCR, "cLsId\\kEy\\SUB"));
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\Clsid", "HKCR\\Clsid\\Key", "HKCR\\Clsid\\Key Value = 2",
                   "HKCR\\Clsid\\Key\\Sub"}));
}

TEST_F(InProcessRegistry, RefusesMalformedPaths) {
  // Each of these has an empty component: the whole path, a leading or trailing one, or one
  // between two separators.
  for (const char* path : {"", "\\", "A\\", "\\A", "A\\\\B"}) {
    EXPECT_EQ(RegistryCreateKey(kCR, path), E_INVALIDARG) << path;
    EXPECT_EQ(RegistrySetString(kCR, path, "", "x"), E_INVALIDARG) << path;
    EXPECT_EQ(RegistryDeleteTree(kCR, path), E_INVALIDARG) << path;
    EXPECT_FALSE(RegistryKeyExists(kCR, path)) << path;
  }
  // Writing a value does not create its key, and a well-formed path to a missing key is reported
  // as not found, not as invalid.
  EXPECT_EQ(RegistrySetString(kCR, "Missing", "", "x"), RegistryNotFound);
  EXPECT_TRUE(InProcessRegistryListing().empty());
}

TEST_F(InProcessRegistry, DeletesValuesTreesAndEmptyKeys) {
  ASSERT_EQ(RegistryCreateKey(kCR, "Top\\Full\\Below"), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCR, "Top\\Valued"), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCR, "Top\\Empty"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "Top\\Valued", "v", "1"), S_OK);

  // S_OK does not mean that the key went: Full keeps its child, Valued keeps its value, and only
  // Empty is removed.
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCR, "Top\\Full"), S_OK);
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCR, "Top\\Valued"), S_OK);
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCR, "Top\\Empty"), S_OK);
  EXPECT_TRUE(RegistryKeyExists(kCR, "Top\\Full\\Below"));
  EXPECT_TRUE(RegistryKeyExists(kCR, "Top\\Valued"));
  EXPECT_FALSE(RegistryKeyExists(kCR, "Top\\Empty"));

  // The first call removes the value under its other case; the next two find nothing to delete and
  // still succeed.
  EXPECT_EQ(RegistryDeleteValue(kCR, "Top\\Valued", "V"), S_OK);
  EXPECT_EQ(RegistryDeleteValue(kCR, "Top\\Valued", "v"), S_OK);
  EXPECT_EQ(RegistryDeleteValue(kCR, "Nowhere", "v"), S_OK);
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCR, "Top\\Valued"), S_OK);
  EXPECT_FALSE(RegistryKeyExists(kCR, "Top\\Valued"));

  EXPECT_EQ(RegistryDeleteTree(kCR, "Top\\Full"), S_OK);
  EXPECT_EQ(RegistryDeleteTree(kCR, "Top\\Full"), S_OK);
  EXPECT_EQ(RegistryDeleteTree(kCR, "No\\Such\\Key"), S_OK);
  // Deleting a tree leaves its parent in place, even when the parent is empty by then.
  EXPECT_EQ(InProcessRegistryListing(), (Lines{"HKCR\\Top"}));
}

}  // namespace
