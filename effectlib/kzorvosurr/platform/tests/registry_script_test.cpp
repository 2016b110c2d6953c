/*
 * Runs registration scripts against the in-process registry and compares the resulting content
 * with what the script describes. One script with every construct serves most tests: it is
 * registered, registered again, unregistered, and mixed with keys that others wrote. The remaining
 * tests feed in malformed, deeply nested and randomly damaged scripts, where the rule is that a
 * refused script leaves the registry untouched. Both actions go through the fixture's helpers, so
 * they work with the same replacements.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/registry_script.h"

namespace {

using Lines = std::vector<std::string>;
constexpr RegistryRoot kCR = RegistryRoot::ClassesRoot;

// The module path holds an apostrophe, spaces and a percent sign on purpose: inserted text has to
// arrive unchanged and must not be read as script syntax.
const RegistryReplacement kReplacements[] = {{"MODULE", "/opt/it's 100% here/lib.so"},
                                             {"ID", "{0000-ID}"}};

// Registering and unregistering need the same replacements, since key names such as '%ID%' are
// built from them; with others, Unregister would look for different keys.
class RegistryScript : public EmptyRegistry {
 protected:
  static HRESULT Register(std::string_view script, std::string* error = nullptr) {
    return RunRegistryScript(script, RegistryScriptAction::Register, kReplacements, error);
  }
  static HRESULT Unregister(std::string_view script) {
    return RunRegistryScript(script, RegistryScriptAction::Unregister, kReplacements);
  }
};

// Every construct of the language in one script.
constexpr std::string_view kFullScript = R"(HKCR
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
			'Server' = s '%MODULE%'
			{
				val Model = s 'Free'
			}
			val Extra = s '100%%'
		}
	}
}
hkey_local_machine { Software { val Named = s bare } }
)";

// What kFullScript leaves in an empty registry. In quoted text a doubled mark stands for one, so
// 'It''s mine' becomes It's mine and '100%%' becomes 100%, while Flag, which has no value, gives a
// key line alone.
const Lines kFullListing = {
    "HKCR\\Plain.Key",
    "HKCR\\Plain.Key @ = Plain Default",
    "HKCR\\Plain.Key\\Child",
    "HKCR\\Plain.Key\\Child @ = {0000-ID}",
    "HKCR\\Shared",
    "HKCR\\Shared\\{0000-ID}",
    "HKCR\\Shared\\{0000-ID} @ = It's mine",
    "HKCR\\Shared\\{0000-ID} Extra = 100%",
    "HKCR\\Shared\\{0000-ID}\\Flag",
    "HKCR\\Shared\\{0000-ID}\\Server",
    "HKCR\\Shared\\{0000-ID}\\Server @ = /opt/it's 100% here/lib.so",
    "HKCR\\Shared\\{0000-ID}\\Server Model = Free",
    "HKLM\\Software",
    "HKLM\\Software Named = bare",
};

TEST_F(RegistryScript, RegistersEveryConstruct) {
  std::string error;
  ASSERT_EQ(Register(kFullScript, &error), S_OK) << error;
  EXPECT_EQ(InProcessRegistryListing(), kFullListing);
  // A second run gives the same registry.
  ASSERT_EQ(Register(kFullScript), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), kFullListing);
}

// Plain.Key and Software have no ForceRemove and go because nothing is left in them once their own
// values and children are removed. Shared is just as empty but is kept by NoRemove.
TEST_F(RegistryScript, UnregistersWhatItWroteAndNothingElse) {
  ASSERT_EQ(Register(kFullScript), S_OK);
  ASSERT_EQ(Unregister(kFullScript), S_OK);
  // Only the NoRemove key stays.
  EXPECT_EQ(InProcessRegistryListing(), (Lines{"HKCR\\Shared"}));
  ASSERT_EQ(Unregister(kFullScript), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), (Lines{"HKCR\\Shared"}));
}

TEST_F(RegistryScript, KeepsWhatOthersWroteBesideIt) {
  ASSERT_EQ(Register(kFullScript), S_OK);
  // Theirs keeps Plain.Key alive, yet the script's own default value and Child still go. In the
  // same way Kept holds Software in place while Named is removed.
  ASSERT_EQ(RegistryCreateKey(kCR, "Plain.Key\\Theirs"), S_OK);
  ASSERT_EQ(RegistryCreateKey(kCR, "Shared\\Other"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "Shared", "", "shared default"), S_OK);
  ASSERT_EQ(RegistrySetString(RegistryRoot::LocalMachine, "Software", "Kept", "1"), S_OK);
  ASSERT_EQ(Unregister(kFullScript), S_OK);
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\Plain.Key", "HKCR\\Plain.Key\\Theirs", "HKCR\\Shared",
                   "HKCR\\Shared @ = shared default", "HKCR\\Shared\\Other", "HKLM\\Software",
                   "HKLM\\Software Kept = 1"}));
}

TEST_F(RegistryScript, ForceRemoveReplacesAndRemovesTheWholeTree) {
  // These leftovers lie under the ForceRemove key before registration. Register has to clear that
  // key first, or Stale and Old would show up beside the expected lines.
  ASSERT_EQ(RegistryCreateKey(kCR, "Shared\\{0000-ID}\\Stale\\Deeper"), S_OK);
  ASSERT_EQ(RegistrySetString(kCR, "Shared\\{0000-ID}", "Old", "x"), S_OK);
  ASSERT_EQ(Register(kFullScript), S_OK);
  EXPECT_EQ(InProcessRegistryListing(), kFullListing);
  // The script does not name Added, but Unregister removes a ForceRemove key with everything below
  // it.
  ASSERT_EQ(RegistryCreateKey(kCR, "Shared\\{0000-ID}\\Added"), S_OK);
  ASSERT_EQ(Unregister(kFullScript), S_OK);
  EXPECT_FALSE(RegistryKeyExists(kCR, "Shared\\{0000-ID}"));
}

TEST_F(RegistryScript, KeywordsInAnyCaseAndQuotedNamesAreNames) {
  // Quoting decides: 'val', 'noremove' and 'ForceRemove' in quotes are names, while bare noremove,
  // VAL and S are keywords in unusual case. The empty text is still written, which gives the line
  // ending in "= ".
  ASSERT_EQ(Register("hkcr { noremove 'val' { VAL 'noremove' = S '' } 'ForceRemove' }"), S_OK);
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\ForceRemove", "HKCR\\val", "HKCR\\val noremove = "}));
  // A script without a root key, empty or blank, is valid.
  ASSERT_EQ(Register(""), S_OK);
  ASSERT_EQ(Register(" \r\n\t "), S_OK);
}

// Each malformed script is refused as a whole: the registry is not touched,
// even by the well-formed part before the fault.
TEST_F(RegistryScript, RefusesMalformedScriptsWithoutWriting) {
  // `fault` is a fragment that the error message has to contain, not the whole message.
  struct Case {
    const char* script;
    const char* fault;
  };
  const Case cases[] = {
      {"HKCR", "'{' after the root key"},
      {"HKCR { A", "has no '}'"},
      {"HKCR { A { B }", "has no '}'"},
      {"HKCR { A } }", "root key"},
      {"HKXX { A }", "root key"},
      {"{ A }", "root key"},
      {"HKCR { A = s 'open }", "closing quote"},
      {"HKCR { val V = s 'x' }", "key above it"},
      {"HKCR { A { val V s 'x' } }", "'=' after the value name"},
      {"HKCR { A { val = s 'x' } }", "a value name"},
      {"HKCR { A { val '' = s 'x' } }", "needs a name"},
      {"HKCR { A = d '1' }", "string type"},
      {"HKCR { A = s }", "text of a string value"},
      {"HKCR { A = }", "string type"},
      {"HKCR { = s 'x' }", "a key name"},
      {"HKCR { '' }", "may not be empty"},
      {"HKCR { 'A\\B' }", "backslash"},
      {"HKCR { '%MISSING%' }", "no replacement for %MISSING%"},
      {"HKCR { A = s '50%' }", "closing '%'"},
      {"HKCR { NoRemove }", "a key name"},
      {"HKCR { ForceRemove { } }", "a key name"},
      {"HKCR { A { { } } }", "a key name"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("HKCR { Written = s 'yes' }\n") + c.script;
    std::string error;
    EXPECT_EQ(Register(script, &error), E_INVALIDARG) << c.script;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.script << " -> " << error;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << c.script << " -> " << error;
    EXPECT_EQ(Unregister(script), E_INVALIDARG) << c.script;
    EXPECT_TRUE(InProcessRegistryListing().empty()) << c.script;
  }
}

// Builds `depth` keys inside each other below the root: Nested(2) is "HKCR { K { K { } } }".
std::string Nested(int depth) {
  std::string script = "HKCR {";
  for (int i = 0; i < depth; ++i) script += " K {";
  for (int i = 0; i < depth; ++i) script += " }";
  return script + " }";
}

TEST_F(RegistryScript, LimitsNesting) {
  EXPECT_EQ(Register(Nested(MaxRegistryScriptDepth)), S_OK);
  // The path is spelled out level by level, so lowering MaxRegistryScriptDepth below its length
  // makes this check fail.
  EXPECT_TRUE(RegistryKeyExists(kCR, "K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K\\K"));
  InProcessRegistryClear();
  std::string error;
  EXPECT_EQ(Register(Nested(MaxRegistryScriptDepth + 1), &error), E_INVALIDARG);
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  // Far beyond the limit, a parser that recursed first and checked the depth later could exhaust
  // the stack.
  EXPECT_EQ(Register(Nested(100000)), E_INVALIDARG);
  EXPECT_TRUE(InProcessRegistryListing().empty());
}

// Damaged copies of a real script and random bytes: every run either
// succeeds or is refused without touching the registry.
TEST_F(RegistryScript, SurvivesDamagedAndRandomScripts) {
  // The fixed seed gives the same scripts on every run, so a failure can be repeated.
  std::mt19937 random(14);
  const std::string base(kFullScript);
  // The zero byte and 0xff are ordinary input here: the script travels with its length and does
  // not end at a zero. The elements are chars, so `sizeof pieces` is also their count.
  const char pieces[] = {'{', '}', '=', '\'', '%', '\\', ' ', '\n', 's', '\0', '\xff'};
  int64_t refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string script = base;
    const int edits = 1 + static_cast<int>(random() % 4);
    // An erase can empty the script, and the modulo in the next line needs a size above zero.
    for (int e = 0; e < edits && !script.empty(); ++e) {
      const std::size_t at = random() % script.size();
      switch (random() % 3) {
        case 0:
          script.erase(at, 1 + random() % 8);
          break;
        case 1:
          script.insert(at, 1, pieces[random() % sizeof pieces]);
          break;
        default:
          script[at] = pieces[random() % sizeof pieces];
          break;
      }
    }
    // Every tenth round, 300 of the 3000, drops the edited script for 0 to 199 random bytes.
    if (round % 10 == 0) {
      script.resize(random() % 200);
      for (char& c : script) c = static_cast<char>(random());
    }
    InProcessRegistryClear();
    const HRESULT hr = Register(script);
    ASSERT_TRUE(hr == S_OK || hr == E_INVALIDARG) << script;
    if (hr == E_INVALIDARG) {
      ++refused;
      EXPECT_TRUE(InProcessRegistryListing().empty()) << script;
    }
    const HRESULT back = Unregister(script);
    // Whether a script is accepted must not depend on the action, so Unregister has to agree with
    // Register.
    EXPECT_EQ(back, hr) << script;
  }
  // These bounds keep the test meaningful: enough scripts have to be broken, and at least one has
  // to pass.
  EXPECT_GT(refused, 1000);
  EXPECT_LT(refused, 3000);
}

}  // namespace
