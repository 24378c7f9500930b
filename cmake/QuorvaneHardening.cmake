# The hardening a Debian package build gives its programs (dpkg-buildflags with hardening=+all):
# a stack protector, fortified libc calls, read-only relocations bound at start-up and
# position-independent executables; and the stack-clash and control-flow protection that
# Debian's hardening-check also looks for. Fortified calls need the optimiser, so only the
# optimised configurations get these; the debug build stays as the debugger wants it.
option(QUORVANE_HARDENING "Build Release and MinSizeRel with Debian's hardening flags" ON)

# Executables are PIE as Debian's compilers make them by default. CMAKE_POSITION_INDEPENDENT_CODE
# is not set: it compiles executables with -fPIE, and with link-time optimisation GCC then merges
# that with the -fPIC that Qt demands of its users into PIE code, in which Qt's signals compare
# function addresses wrongly and the window crashes as it starts.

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
