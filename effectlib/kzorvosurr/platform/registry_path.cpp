#include "effectlib/kzorvosurr/platform/registry_path.h"

std::optional<std::vector<std::string_view>> SplitRegistryPath(std::string_view path) {
  std::vector<std::string_view> names;
  while (true) {
    const std::size_t cut = path.find('\\');
    const std::string_view name = path.substr(0, cut);
    if (name.empty()) return std::nullopt;
    names.push_back(name);
    if (cut == std::string_view::npos) return names;
    path.remove_prefix(cut + 1);
  }
}
