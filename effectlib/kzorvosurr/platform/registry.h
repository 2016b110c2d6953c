// The system registry as registration uses it: keys named by their path below
// a root, each with an optional default value and named string values. Names
// compare without regard to ASCII case, as the system's do. A path is its key
// names joined by backslashes, none of them empty.
//
// Every operation is safe from any thread. This build keeps the registry in
// the process (in_process_registry.h); the system registry takes its place
// behind the same calls in the Windows module.
#pragma once

#include <string>
#include <string_view>

#include "effectlib/kzorvosurr/platform/com_types.h"

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// A key or value that does not exist (the system's "file not found").
inline constexpr HRESULT RegistryNotFound = static_cast<HRESULT>(0x80070002u);

// Creates the key and every missing key above it. E_INVALIDARG for an empty
// path or an empty key name in it.
HRESULT RegistryCreateKey(RegistryRoot root, std::string_view path);
// Sets a string value of an existing key; the empty name is the default value.
HRESULT RegistrySetString(RegistryRoot root, std::string_view path,
                          std::string_view name, std::string_view data);
// RegistryNotFound when the key or the value does not exist.
HRESULT RegistryReadString(RegistryRoot root, std::string_view path,
                           std::string_view name, std::string* data);
bool RegistryKeyExists(RegistryRoot root, std::string_view path);
// S_OK also when there is nothing to delete.
HRESULT RegistryDeleteValue(RegistryRoot root, std::string_view path,
                            std::string_view name);
// The key with every key and value below it.
HRESULT RegistryDeleteTree(RegistryRoot root, std::string_view path);
// Deletes the key only when it holds neither keys nor values.
HRESULT RegistryDeleteKeyIfEmpty(RegistryRoot root, std::string_view path);
