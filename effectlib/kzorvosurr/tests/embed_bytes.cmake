# Writes OUTPUT, a C++ source whose function FUNCTION returns the bytes of
# INPUT as a std::span<const uint8_t> (in NAMESPACE):
# cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -DNAMESPACE=... -P embed_bytes.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT} by embed_bytes.cmake.
#include <cstdint>
#include <span>

namespace ${NAMESPACE} {

std::span<const uint8_t> ${FUNCTION}() {
  static const uint8_t bytes[${size}] = {
${bytes}
  };
  return bytes;
}

}  // namespace ${NAMESPACE}
")
