# A program that prints one of the program's tables for the tests or the build (the catalogs'
# texts, the window's layout): built by default only where the tests need it, otherwise on
# request (`cmake --build ... --target NAME`).
function(quorvane_table_printer target)
  if(BUILD_TESTING)
    add_executable(${target} ${ARGN})
  else()
    add_executable(${target} EXCLUDE_FROM_ALL ${ARGN})
  endif()
  quorvane_warnings(${target})
endfunction()
