// Writing tables as C++ source: float32 values as hexadecimal literals,
// which keep every bit, formatted here rather than by the C library so that
// the text is the same on every platform.
#pragma once

#include <cstdint>
#include <string>

// "0x1.8p-3f", "-0x1.47ae14p-4f", "0.0f"; finite values only.
std::string HexFloat(float value);

// A braced initialiser of `count` values, eight a line after `indent`;
// trailing zeros are left to the aggregate's zero fill.
void AppendFloats(std::string& out, const float* values, int32_t count, const std::string& indent);

// "0x0123456789abcdefull".
std::string ChecksumLiteral(uint64_t checksum);

// A C string literal of printable ASCII text (quotes and backslashes
// escaped).
std::string StringLiteral(const std::string& text);

// The comment that opens every generated file: what it holds, the data's
// origin and citation, and the checksum of its tables.
std::string GeneratedHeader(const std::string& what, uint64_t checksum);

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);
