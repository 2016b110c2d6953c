// The registrar: runs a registration script over the registry (registry.h).
//
// The language, as far as registration scripts here use it:
//   script = { root "{" { key } "}" }
//   root   = HKCR | HKEY_CLASSES_ROOT | HKCU | HKEY_CURRENT_USER
//          | HKLM | HKEY_LOCAL_MACHINE
//   key    = [ NoRemove | ForceRemove ] name [ "=" s text ] [ "{" { key | value } "}" ]
//   value  = val name "=" s text
// Tokens are separated by white space. A name or text is a bare word or a
// quoted string ('...', a doubled quote standing for one quote); keywords are
// bare words, in any case. In names and texts, %NAME% is replaced by the text
// given for NAME, and %% stands for one %. A key name may not be empty nor
// hold a backslash; nesting is limited to MaxRegistryScriptDepth keys.
//
// Registering creates every key, sets the default value after "=" and the
// named values; a ForceRemove key is deleted with everything below it first.
// Unregistering removes what registering wrote and nothing else: a
// ForceRemove key goes with everything below it; a NoRemove key stays, and
// only its keys and named values are removed; any other key loses its keys,
// its named values and its default value, and then goes when nothing else is
// left in it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "effectlib/kzorvosurr/platform/com_types.h"

inline constexpr int MaxRegistryScriptDepth = 32;

enum class RegistryScriptAction { Register, Unregister };

struct RegistryReplacement {
  std::string_view name;
  std::string_view text;
};

// The whole script is read before the registry is touched: a malformed one,
// or one that names a replacement not given, changes nothing and gives
// E_INVALIDARG, with the line and what is wrong in *error when error is not
// null. A failing registry operation ends the run with its result.
HRESULT RunRegistryScript(std::string_view script, RegistryScriptAction action,
                          std::span<const RegistryReplacement> replacements,
                          std::string* error = nullptr);
