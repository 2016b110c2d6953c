// Reads a registration script (registry_script.h) into its tree of keys,
// with every replacement made.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/registry_script.h"

enum class ScriptKeyRule { Plain, NoRemove, ForceRemove };

struct ScriptValue {
  std::string name;
  std::string data;
};

struct ScriptKey {
  ScriptKeyRule rule = ScriptKeyRule::Plain;
  std::string name;
  std::optional<std::string> defaultData;
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> keys;
};

struct ScriptRoot {
  RegistryRoot root;
  std::vector<ScriptKey> keys;
};

// The roots in script order, or nothing with the line and the fault in
// *error.
std::optional<std::vector<ScriptRoot>> ParseRegistryScript(
    std::string_view script, std::span<const RegistryReplacement> replacements,
    std::string* error);
