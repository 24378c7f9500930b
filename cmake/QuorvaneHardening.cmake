# The hardening a Debian package build gives its programs (dpkg-buildflags with hardening=+all):
# a stack protector, fortified libc calls, read-only relocations bound at start-up, and
# position-independent executables. Fortified calls need the optimiser, so only the optimised
# configurations get them; the debug build stays as the debugger wants it.
option(QUORVANE_HARDENING "Build Release and MinSizeRel with Debian's hardening flags" ON)

# Executables are PIE in every configuration (Debian's compilers default to it anyway).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

if(QUORVANE_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
  set(quorvane_optimised "$<CONFIG:Release,MinSizeRel>")
  add_compile_options(
    "$<${quorvane_optimised}:-fstack-protector-strong;-Wformat;-Werror=format-security>"
    # Undefined first: some compilers already define it, and a second definition warns.
    "$<${quorvane_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options("$<${quorvane_optimised}:LINKER:-z,relro,-z,now>")
endif()
