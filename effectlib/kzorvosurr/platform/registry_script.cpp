/*
 * Parses the whole script into a tree and then walks it once per top-level key, either registering
 * or unregistering. RegisterKey works from parent to child, because a value can be set only on a
 * key that exists; UnregisterKey works from child to parent, because a plain key goes only once it
 * is empty. The first failing registry call ends the walk, and the steps before it stay done.
 */
#include "effectlib/kzorvosurr/platform/registry_script.h"

#include "effectlib/kzorvosurr/platform/registry_script_parser.h"

namespace {

std::string ChildPath(const std::string& parent, const std::string& name) {
  // A top-level key has an empty parent; a leading backslash would make its path malformed.
  return parent.empty() ? name : parent + "\\" + name;
}

HRESULT RegisterKey(RegistryRoot root, const std::string& parent, const ScriptKey& key) {
  const std::string path = ChildPath(parent, key.name);
  HRESULT hr = S_OK;
  if (key.rule == ScriptKeyRule::ForceRemove) {
    // Must come before the key is created, so that nothing from an earlier registration survives.
    // A missing tree counts as deleted.
    hr = RegistryDeleteTree(root, path);
    if (FAILED(hr)) return hr;
  }
  hr = RegistryCreateKey(root, path);
  if (FAILED(hr)) return hr;
  if (key.defaultData) {
    hr = RegistrySetString(root, path, "", *key.defaultData);
    if (FAILED(hr)) return hr;
  }
  for (const ScriptValue& value : key.values) {
    hr = RegistrySetString(root, path, value.name, value.data);
    if (FAILED(hr)) return hr;
  }
  for (const ScriptKey& child : key.keys) {
    hr = RegisterKey(root, path, child);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT UnregisterKey(RegistryRoot root, const std::string& parent, const ScriptKey& key) {
  const std::string path = ChildPath(parent, key.name);
  // The tree deletion covers all children and values, so the script's entries below need no visit.
  if (key.rule == ScriptKeyRule::ForceRemove) return RegistryDeleteTree(root, path);
  // With the key gone, nothing below it can be left either.
  if (!RegistryKeyExists(root, path)) return S_OK;
  HRESULT hr = S_OK;
  for (const ScriptKey& child : key.keys) {
    hr = UnregisterKey(root, path, child);
    if (FAILED(hr)) return hr;
  }
  for (const ScriptValue& value : key.values) {
    hr = RegistryDeleteValue(root, path, value.name);
    if (FAILED(hr)) return hr;
  }
  // Returns before the default value is touched, so a NoRemove key keeps the one that registering
  // set.
  if (key.rule == ScriptKeyRule::NoRemove) return S_OK;
  if (key.defaultData) {
    hr = RegistryDeleteValue(root, path, "");
    if (FAILED(hr)) return hr;
  }
  // Values or keys that others added keep the key in place, and the result is still S_OK.
  return RegistryDeleteKeyIfEmpty(root, path);
}

}  // namespace

HRESULT RunRegistryScript(std::string_view script, RegistryScriptAction action,
                          std::span<const RegistryReplacement> replacements,
                          std::string* error) {
  const auto roots = ParseRegistryScript(script, replacements, error);
  if (!roots) return E_INVALIDARG;
  // Both functions have the same signature, so one loop serves both directions.
  const auto run = action == RegistryScriptAction::Register ? RegisterKey : UnregisterKey;
  for (const ScriptRoot& root : *roots) {
    for (const ScriptKey& key : root.keys) {
      const HRESULT hr = run(root.root, std::string(), key);
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}
