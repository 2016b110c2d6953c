# Type libraries for the Windows module, compiled from IDL by widl (Debian's
# mingw-w64-tools). Debian's mingw-w64 ships no .idl files: the system IDL
# comes from libwine-dev's windows include folder, and importlib("stdole2.tlb")
# from Wine's 64-bit Windows library folder.
find_program(KZORVOSURR_WIDL NAMES x86_64-w64-mingw32-widl widl)
find_path(KZORVOSURR_WINE_IDL_DIR oaidl.idl
          PATHS /usr/include/wine/wine/windows NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(KZORVOSURR_WINE_TLB_DIR stdole2.tlb
          PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT KZORVOSURR_WIDL OR NOT KZORVOSURR_WINE_IDL_DIR OR NOT KZORVOSURR_WINE_TLB_DIR)
  message(FATAL_ERROR "The Windows module's type library needs widl (Debian package "
                      "mingw-w64-tools) and Wine's IDL files and stdole2.tlb (libwine-dev, wine64)")
endif()

# Compiles `idl` into the 64-bit type library `output` (a path in the build folder).
function(kzorvosurr_type_library output idl)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${KZORVOSURR_WIDL} --win64 -t -I ${KZORVOSURR_WINE_IDL_DIR}
            -L ${KZORVOSURR_WINE_TLB_DIR} -o ${output} ${idl}
    DEPENDS ${idl}
    COMMENT "Compiling the type library ${output}"
    VERBATIM)
endfunction()
