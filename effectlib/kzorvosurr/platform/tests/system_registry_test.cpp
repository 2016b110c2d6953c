// The system registry behind registry.h, under a key of this test's own in
// the current user's hive, read back with the registry functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/registry_script.h"
#include "effectlib/kzorvosurr/platform/tests/system_registry_listing.h"
#include "effectlib/kzorvosurr/platform/windows_lean.h"

namespace {

using Lines = std::vector<std::string>;
constexpr RegistryRoot kCU = RegistryRoot::CurrentUser;

// Each test works below a key named after the process and the test, so that runs side by side do
// not meet. The key is removed before the test too, in case an aborted run left it behind under
// the same name.
class SystemRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    leaf = std::string("KzOrvoSurr test ") + std::to_string(GetCurrentProcessId()) + " " +
           test->name();
    base = "Software\\" + leaf;
    RemoveBase();
  }
  void TearDown() override { RemoveBase(); }

  void RemoveBase() {
    // Widening char by char is right only for ASCII, which the base path has to stay. The result
    // of the delete is ignored because the key is normally missing during SetUp.
    const std::wstring path(base.begin(), base.end());
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  }
  Lines Listing() const { return SystemRegistryListing(HKEY_CURRENT_USER, "HKCU", base); }
  std::string At(const std::string& below) const { return base + "\\" + below; }

  // The last component of `base` by itself, for use where a single key name is needed.
  std::string leaf;
  std::string base;
};

TEST_F(SystemRegistry, CreatesPathsAndWritesStrings) {
  ASSERT_EQ(RegistryCreateKey(kCU, At("A\\B\\C")), S_OK);
  ASSERT_EQ(RegistrySetString(kCU, At("A\\B"), "", "default"), S_OK);
  ASSERT_EQ(RegistrySetString(kCU, At("A\\B\\C"), "Named", "x y"), S_OK);
  // Text goes in as UTF-8 and is stored by Windows as UTF-16; the listing converts it back by its
  // own calls, so both directions are checked.
  ASSERT_EQ(RegistrySetString(kCU, At("A"), "Grüße", "Ünïcödé ☃"), S_OK);
  ASSERT_EQ(RegistrySetString(kCU, At("A"), "Empty", ""), S_OK);
  const std::string key = "HKCU\\" + base;
  // The lines are sorted by bytes, and a space (0x20) comes before a backslash (0x5C): the values
  // of A are listed before its subkey A\B.
  EXPECT_EQ(Listing(), (Lines{key, key + "\\A", key + "\\A Empty = ",
                              key + "\\A Grüße = Ünïcödé ☃", key + "\\A\\B",
                              key + "\\A\\B @ = default", key + "\\A\\B\\C",
                              key + "\\A\\B\\C Named = x y"}));
  std::string text;
  EXPECT_EQ(RegistryReadString(kCU, At("A\\B\\C"), "Named", &text), S_OK);
  EXPECT_EQ(text, "x y");
  // Lookup ignores case for keys, and two lines below for value names as well.
  EXPECT_EQ(RegistryReadString(kCU, At("a\\b"), "", &text), S_OK);
  EXPECT_EQ(text, "default");
  EXPECT_EQ(RegistryReadString(kCU, At("A"), "grüße", &text), S_OK);
  EXPECT_EQ(text, "Ünïcödé ☃");
  // An empty string is a value that exists and reads as S_OK, unlike the missing default value
  // checked next.
  EXPECT_EQ(RegistryReadString(kCU, At("A"), "Empty", &text), S_OK);
  EXPECT_EQ(text, "");
  EXPECT_EQ(RegistryReadString(kCU, At("A\\B\\C"), "", &text), RegistryNotFound);
  EXPECT_EQ(RegistryReadString(kCU, At("A\\X"), "", &text), RegistryNotFound);
  EXPECT_EQ(RegistryReadString(kCU, At("A"), "", nullptr), E_POINTER);
  // As in the in-process registry, writing a value does not create the key it belongs to.
  EXPECT_EQ(RegistrySetString(kCU, At("A\\X"), "V", "x"), RegistryNotFound);
  EXPECT_TRUE(RegistryKeyExists(kCU, At("a\\B\\c")));
  EXPECT_FALSE(RegistryKeyExists(kCU, At("A\\C")));
  // The root is part of the lookup: the same path under another root is a different key.
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, base));
}

// Longer than any first guess of a buffer.
TEST_F(SystemRegistry, ReadsLongValues) {
  ASSERT_EQ(RegistryCreateKey(kCU, base), S_OK);
  std::string longText;
  for (int i = 0; i < 20000; ++i) longText += static_cast<char>('a' + i % 26);
  // The last letter takes two bytes in UTF-8 but one UTF-16 unit: 20002 bytes of text become 20001
  // units, 40004 bytes with the terminator. A size computed in the wrong unit would cut the text
  // or add to it.
  longText += "é";
  ASSERT_EQ(RegistrySetString(kCU, base, "Long", longText), S_OK);
  std::string text;
  ASSERT_EQ(RegistryReadString(kCU, base, "Long", &text), S_OK);
  EXPECT_EQ(text, longText);
}

// A malformed path names no key: above all not the root, which an empty path
// would open.
TEST_F(SystemRegistry, RefusesMalformedPathsAndTouchesNothing) {
  ASSERT_EQ(RegistryCreateKey(kCU, At("Kept")), S_OK);
  std::string text;
  // Apart from the empty one, these paths would lead to existing keys if stray separators were
  // dropped, so a lenient reading would show up as a success.
  for (const std::string& path : {std::string(), "\\" + base, base + "\\", base + "\\\\Kept"}) {
    EXPECT_EQ(RegistryCreateKey(kCU, path), E_INVALIDARG) << path;
    EXPECT_EQ(RegistrySetString(kCU, path, "V", "x"), E_INVALIDARG) << path;
    EXPECT_EQ(RegistryReadString(kCU, path, "", &text), E_INVALIDARG) << path;
    EXPECT_FALSE(RegistryKeyExists(kCU, path)) << path;
    EXPECT_EQ(RegistryDeleteValue(kCU, path, ""), E_INVALIDARG) << path;
    EXPECT_EQ(RegistryDeleteTree(kCU, path), E_INVALIDARG) << path;
    EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCU, path), E_INVALIDARG) << path;
  }
  // Both the test's own key and its parent have to outlast the refused deletions.
  EXPECT_TRUE(RegistryKeyExists(kCU, At("Kept")));
  EXPECT_TRUE(RegistryKeyExists(kCU, "Software"));
}

TEST_F(SystemRegistry, DeletesValuesTreesAndEmptyKeys) {
  ASSERT_EQ(RegistryCreateKey(kCU, At("Tree\\Deep\\Deeper")), S_OK);
  ASSERT_EQ(RegistrySetString(kCU, At("Tree\\Deep"), "V", "x"), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCU, At("WithChild\\Child")), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCU, At("WithDefault")), S_OK);
  ASSERT_EQ(RegistrySetString(kCU, At("WithDefault"), "", "d"), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCU, At("Empty")), S_OK);

  EXPECT_EQ(RegistryDeleteValue(kCU, At("Tree\\Deep"), "V"), S_OK);
  // Deleting again what is already gone succeeds, for values, trees and keys alike, so a removal
  // can be repeated.
  EXPECT_EQ(RegistryDeleteValue(kCU, At("Tree\\Deep"), "V"), S_OK);
  EXPECT_EQ(RegistryDeleteValue(kCU, At("Missing"), "V"), S_OK);
  EXPECT_EQ(RegistryDeleteTree(kCU, At("Tree")), S_OK);
  EXPECT_EQ(RegistryDeleteTree(kCU, At("Tree")), S_OK);
  // A child or a default value is enough to keep a key, and the call still reports S_OK; only
  // Empty is really removed here.
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCU, At("WithChild")), S_OK);
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCU, At("WithDefault")), S_OK);
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCU, At("Empty")), S_OK);
  EXPECT_EQ(RegistryDeleteKeyIfEmpty(kCU, At("Missing")), S_OK);
  const std::string key = "HKCU\\" + base;
  EXPECT_EQ(Listing(), (Lines{key, key + "\\WithChild", key + "\\WithChild\\Child",
                              key + "\\WithDefault", key + "\\WithDefault @ = d"}));
}

// The registrar over the system registry writes and removes what it does
// over the in-process one.
TEST_F(SystemRegistry, CarriesTheRegistrarsScripts) {
  // BASE is given `leaf` and not `base`, because a key name in a script may not contain a
  // backslash; the script reaches Software as a level of its own.
  const RegistryReplacement replacements[] = {{"BASE", leaf}, {"ID", "{0000-ID}"}};
  // NoRemove on the two outer levels keeps Software and the test's base key out of what Unregister
  // removes.
  constexpr std::string_view kScript = R"(HKCU
{
	NoRemove Software
	{
		NoRemove '%BASE%'
		{
			Plain.Key = s 'Plain Default'
			{
				Child = s '%ID%'
			}
			NoRemove Shared
			{
				ForceRemove '%ID%' = s 'It''s mine'
				{
					Flag
					val Extra = s '100%%'
				}
			}
		}
	}
}
)";
  // Stale has to be gone from the listing below: ForceRemove clears the key before the script
  // writes it. This call also creates the base key and Shared in advance.
  ASSERT_EQ(RegistryCreateKey(kCU, At("Shared\\{0000-ID}\\Stale")), S_OK);
  ASSERT_EQ(RunRegistryScript(kScript, RegistryScriptAction::Register, replacements), S_OK);
  const std::string key = "HKCU\\" + base;
  EXPECT_EQ(Listing(),
            (Lines{key, key + "\\Plain.Key", key + "\\Plain.Key @ = Plain Default",
                   key + "\\Plain.Key\\Child", key + "\\Plain.Key\\Child @ = {0000-ID}",
                   key + "\\Shared", key + "\\Shared\\{0000-ID}",
                   key + "\\Shared\\{0000-ID} @ = It's mine",
                   key + "\\Shared\\{0000-ID} Extra = 100%", key + "\\Shared\\{0000-ID}\\Flag"}));
  ASSERT_EQ(RunRegistryScript(kScript, RegistryScriptAction::Unregister, replacements), S_OK);
  // Plain.Key is removed once its value and child are gone, while Shared stays empty because of
  // NoRemove.
  EXPECT_EQ(Listing(), (Lines{key, key + "\\Shared"}));
}

}  // namespace
