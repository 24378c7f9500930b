# Every target of ours builds with the same warnings, spelt for the compiler at hand; warnings
# become errors only where a preset asks for it.
option(QUORVANE_WERROR "Treat warnings as errors" OFF)

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  set(QUORVANE_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  set(QUORVANE_WARNING_FLAGS /W4 /permissive-)
else()
  message(WARNING "No warning flags known for ${CMAKE_CXX_COMPILER_ID}: building with its defaults")
  set(QUORVANE_WARNING_FLAGS)
endif()

function(quorvane_warnings target)
  target_compile_options(${target} PRIVATE ${QUORVANE_WARNING_FLAGS})
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${QUORVANE_WERROR})
endfunction()
