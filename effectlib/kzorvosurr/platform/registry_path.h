// The form of a registry path (registry.h), checked alike by every registry.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The key names of a path joined by backslashes; nothing when the path or a
// name in it is empty.
std::optional<std::vector<std::string_view>> SplitRegistryPath(std::string_view path);
