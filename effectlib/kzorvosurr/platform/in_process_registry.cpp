// The registry kept in the process: one tree per root behind one mutex.
#include "effectlib/kzorvosurr/platform/in_process_registry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/registry_path.h"

namespace {

// Folds A to Z and nothing else, so bytes outside ASCII compare unchanged and the locale plays no
// part.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Orders both maps of a key. Names that differ only in ASCII case are equivalent, so "CLSID" and
// "clsid" share one entry. The is_transparent member lets find take a string_view without building
// a string first.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  }
};

// A key owns its children through unique_ptr, so erasing one entry of the keys map frees the whole
// subtree below it.
struct Key {
  std::map<std::string, std::string, NoCaseLess> values;
  std::map<std::string, std::unique_ptr<Key>, NoCaseLess> keys;
};

// Indexed like roots, so the order must follow the enumerators of RegistryRoot.
constexpr const char* kRootNames[] = {"HKCR", "HKCU", "HKLM"};

// Guards roots and everything below them. Find and List take no lock: their callers hold it
// already, and locking this mutex again on the same thread would be undefined.
std::mutex registryMutex;
Key roots[3];

Key& RootKey(RegistryRoot root) { return roots[static_cast<int>(root)]; }

// The key at the path, or null. With `create`, missing keys are made.
Key* Find(RegistryRoot root, const std::vector<std::string_view>& names, bool create) {
  // With no names the walk ends here and gives the root itself, which DeleteKey needs for a path
  // of one name.
  Key* key = &RootKey(root);
  for (std::string_view name : names) {
    auto found = key->keys.find(name);
    if (found == key->keys.end()) {
      if (!create) return nullptr;
      // The spelling used at creation is kept; a later path in another case finds this entry
      // instead of adding a second.
      found = key->keys.emplace(std::string(name), std::make_unique<Key>()).first;
    }
    key = found->second.get();
  }
  return key;
}

void List(const Key& key, const std::string& path, std::vector<std::string>& lines) {
  for (const auto& [name, data] : key.values) {
    // The default value is stored under the empty name, which the listing shows as "@".
    lines.push_back(path + " " + (name.empty() ? "@" : name) + " = " + data);
  }
  for (const auto& [name, child] : key.keys) {
    const std::string childPath = path + "\\" + name;
    lines.push_back(childPath);
    List(*child, childPath, lines);
  }
}

}  // namespace

HRESULT RegistryCreateKey(RegistryRoot root, std::string_view path) {
  const auto names = SplitRegistryPath(path);
  if (!names) return E_INVALIDARG;
  std::lock_guard<std::mutex> hold(registryMutex);
  Find(root, *names, true);
  return S_OK;
}

HRESULT RegistrySetString(RegistryRoot root, std::string_view path,
                          std::string_view name, std::string_view data) {
  const auto names = SplitRegistryPath(path);
  if (!names) return E_INVALIDARG;
  std::lock_guard<std::mutex> hold(registryMutex);
  Key* key = Find(root, *names, false);
  if (key == nullptr) return RegistryNotFound;
  // An existing value gets the new data but keeps its first spelling: setting "Model" and then
  // "MODEL" leaves one value, named "Model".
  key->values.insert_or_assign(std::string(name), std::string(data));
  return S_OK;
}

HRESULT RegistryReadString(RegistryRoot root, std::string_view path,
                           std::string_view name, std::string* data) {
  // Checked before the path, so a null pointer gives E_POINTER even when the path is malformed
  // too.
  if (data == nullptr) return E_POINTER;
  const auto names = SplitRegistryPath(path);
  if (!names) return E_INVALIDARG;
  std::lock_guard<std::mutex> hold(registryMutex);
  const Key* key = Find(root, *names, false);
  if (key == nullptr) return RegistryNotFound;
  const auto found = key->values.find(name);
  if (found == key->values.end()) return RegistryNotFound;
  *data = found->second;
  return S_OK;
}

bool RegistryKeyExists(RegistryRoot root, std::string_view path) {
  const auto names = SplitRegistryPath(path);
  if (!names) return false;
  std::lock_guard<std::mutex> hold(registryMutex);
  return Find(root, *names, false) != nullptr;
}

HRESULT RegistryDeleteValue(RegistryRoot root, std::string_view path,
                            std::string_view name) {
  const auto names = SplitRegistryPath(path);
  if (!names) return E_INVALIDARG;
  std::lock_guard<std::mutex> hold(registryMutex);
  Key* key = Find(root, *names, false);
  // A missing key and a missing value both fall through to S_OK, so deleting twice succeeds.
  if (key != nullptr) {
    const auto found = key->values.find(name);
    if (found != key->values.end()) key->values.erase(found);
  }
  return S_OK;
}

namespace {

// Deletes the last key of the path, when `keep` allows it.
template <class Keep>
HRESULT DeleteKey(RegistryRoot root, std::string_view path, Keep keep) {
  auto names = SplitRegistryPath(path);
  if (!names) return E_INVALIDARG;
  // A successful split holds at least one name, so back() is valid. The view points into path, not
  // into the vector, and so outlives pop_back.
  const std::string_view last = names->back();
  names->pop_back();
  std::lock_guard<std::mutex> hold(registryMutex);
  // The entry has to be erased from its parent's map, so the walk stops one name early: for A\B\C
  // it finds B, and C is then looked up among B's keys.
  Key* parent = Find(root, *names, false);
  if (parent == nullptr) return S_OK;
  const auto found = parent->keys.find(last);
  // The test and the erase run under one lock, so no other call can add to the key between them.
  if (found != parent->keys.end() && !keep(*found->second)) parent->keys.erase(found);
  return S_OK;
}

}  // namespace

HRESULT RegistryDeleteTree(RegistryRoot root, std::string_view path) {
  return DeleteKey(root, path, [](const Key&) { return false; });
}

HRESULT RegistryDeleteKeyIfEmpty(RegistryRoot root, std::string_view path) {
  return DeleteKey(root, path, [](const Key& key) {
    // True keeps the key: a single value or child is enough.
    return !key.keys.empty() || !key.values.empty();
  });
}

std::vector<std::string> InProcessRegistryListing() {
  std::vector<std::string> lines;
  std::lock_guard<std::mutex> hold(registryMutex);
  for (int r = 0; r < 3; ++r) List(roots[r], kRootNames[r], lines);
  // The maps order names without regard to case and one root at a time; sorting the finished lines
  // gives plain byte order over all of them.
  std::sort(lines.begin(), lines.end());
  return lines;
}

void InProcessRegistryClear() {
  std::lock_guard<std::mutex> hold(registryMutex);
  // Assigning a fresh key destroys the old maps and with them every key below the root.
  for (Key& root : roots) root = Key();
}
