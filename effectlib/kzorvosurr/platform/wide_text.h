// Text between the module's UTF-8 strings and the UTF-16 strings of the
// Windows interfaces. Windows only.
#pragma once

#ifdef _WIN32
#include <string>
#include <string_view>

// Malformed sequences become U+FFFD; a text longer than the system's
// conversions take (2^31 - 1 units) gives an empty result.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif
