# GoogleTest for the test suite. A native build takes the installed package.
# A cross build compiles it from Debian's googletest sources with the cross
# compiler, runs its test programs through an emulator (Wine, for Windows:
# scripts/wine-run.sh in the build's own prefix) and lists their tests when
# ctest runs, so that building needs no emulator.
if(CMAKE_CROSSCOMPILING)
  set(KZORVOSURR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest sources compiled for cross builds")
  if(NOT EXISTS ${KZORVOSURR_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources at ${KZORVOSURR_GOOGLETEST_SOURCE} "
                        "(Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KZORVOSURR_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
  # Not our code: its warnings are not ours to fail on.
  target_compile_options(gtest PRIVATE -Wno-error)
  target_compile_options(gtest_main PRIVATE -Wno-error)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  if(WIN32)
    set(KZORVOSURR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${KZORVOSURR_WINE_PREFIX})
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
