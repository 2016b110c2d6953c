# Flags shared by every target. The bit-identical results promised between
# builds need -ffp-contract=off; -ffast-math and -march=native are never used.
add_compile_options(-O2 -Wall -Wextra -Werror -ffp-contract=off)

if(KZORVOSURR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(KZORVOSURR_THREAD_SANITIZER)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The processor columns of the primitives library are told apart by file name:
# *_sse3.cpp is column 1, *_ssse3.cpp columns 2 and 3; everything else is the
# x86-64 baseline. Only these files may use the wider instruction sets.
# Columns 2 and 3 instantiate the same templates, and each column is to run
# its own copy: -fno-ipa-icf keeps the compiler from folding identical
# functions into one.
function(kzorvosurr_column_flags target)
  foreach(source IN LISTS ARGN)
    if(source MATCHES "_ssse3\\.cpp$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                  PROPERTIES COMPILE_OPTIONS "-mssse3;-fno-ipa-icf")
    elseif(source MATCHES "_sse3\\.cpp$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                  PROPERTIES COMPILE_OPTIONS "-msse3;-fno-ipa-icf")
    endif()
  endforeach()
endfunction()
