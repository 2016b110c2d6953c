# Installs the build tree BUILD under a scratch prefix PREFIX and fails
# unless the packaged files are where a packager expects them and a host
# compiles against the installed interface alone (compiler CXX).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file ${FILES})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(WRITE ${PREFIX}/host.cpp [=[
#include "dsp/dsp.h"
#include "effectlib/kzorvosurr/effect/surround_effect.h"
// A host needs the interface, its identifiers and the records it exchanges.
HRESULT Start(ISurroundEffect* effect, const WAVEFORMATEX* format) {
  uint32_t value = 1;
  effect->SetParameter(VirtualizerType, 4, &value);
  return CLSID_OrvoSurrLib == IID_ISurroundEffect ? E_FAIL : effect->Initialize(format, format, 1, 0);
}
]=])
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${PREFIX}/include ${PREFIX}/host.cpp
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a host does not compile against the installed headers")
endif()
file(REMOVE_RECURSE ${PREFIX})
