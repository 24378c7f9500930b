# The hardening a Debian package build gives its programs (dpkg-buildflags with hardening=+all):
# a stack protector, fortified libc calls, read-only relocations bound at start-up and
# position-independent executables; and the stack-clash and control-flow protection that
# Debian's hardening-check also looks for. Fortified calls need the optimiser, so only the
# optimised configurations get these; the debug build stays as the debugger wants it.
option(QUORVANE_HARDENING "Build Release and MinSizeRel with Debian's hardening flags" ON)

# Executables are PIE in every configuration (Debian's compilers default to it anyway).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

if(QUORVANE_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  include(CheckCXXCompilerFlag)
  set(quorvane_hardening_flags -fstack-protector-strong -Wformat -Werror=format-security
    # Undefined first: some compilers define it already, and a second definition warns.
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUORVANE_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND quorvane_hardening_flags ${flag})
    endif()
  endforeach()
  set(quorvane_optimised "$<CONFIG:Release,MinSizeRel>")
  add_compile_options("$<${quorvane_optimised}:${quorvane_hardening_flags}>")
  add_link_options("$<${quorvane_optimised}:LINKER:-z,relro,-z,now>")
endif()
