# Instrumentation for the whole build, our targets and what they compile of GoogleTest alike:
#   QUORVANE_SANITIZE      AddressSanitizer and UBSan (the asan and fuzz presets), any failure fatal
#   QUORVANE_BUILD_FUZZ    adds libFuzzer's coverage instrumentation (clang only: tests/fuzz checks)
#   QUORVANE_COVERAGE      g++'s line and branch counts (the coverage preset; scripts/coverage)
option(QUORVANE_SANITIZE "Build everything under AddressSanitizer and UBSan" OFF)
option(QUORVANE_COVERAGE "Build everything with g++ --coverage" OFF)

if(QUORVANE_COVERAGE)
  # Atomic counters: the MPFR check runs the functions on several threads.
  add_compile_options(--coverage -fprofile-update=atomic)
  add_link_options(--coverage)
endif()

if(QUORVANE_SANITIZE)
  if(MSVC)
    # MSVC has AddressSanitizer only.
    add_compile_options(/fsanitize=address)
  else()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

if(QUORVANE_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
