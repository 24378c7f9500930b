# How the Windows programs are linked (MinGW-w64's ld), in every configuration:
# - no link time in the PE header (its time stamp is 0), so that two builds of one commit are the
#   same bytes, as the packages made from them are;
# - terminal-server aware, so that Remote Desktop sessions give the programs no per-user copies
#   of the Windows folder's INI files and registry, which they do not read anyway.
# tests/packaging/windows/pe_header_test.py reads both back from the built programs.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--no-insert-timestamp,--tsaware>")
endif()
