/*
 * Converts between UTF-8 and wide text on Windows in two calls each way, the first measuring the
 * result and the second filling a string of that size.
 */
#include "effectlib/kzorvosurr/platform/wide_text.h"

#ifdef _WIN32
#include <cstdint>
#include <limits>

#include "effectlib/kzorvosurr/platform/windows_lean.h"

namespace {

// The Windows functions take lengths as int; longer text yields an empty string instead of a
// wrapped length.
constexpr uint64_t kMaxUnits = std::numeric_limits<int>::max();

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  // Empty text returns early because the system call treats a zero length as an error.
  if (text.empty() || text.size() > kMaxUnits) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty() || text.size() > kMaxUnits) return std::string();
  const int length = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), bytes, nullptr, nullptr);
  return narrow;
}
#endif
