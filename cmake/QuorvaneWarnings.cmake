# Every target of ours builds with the same warnings; -Werror only where a preset asks for it.
option(QUORVANE_WERROR "Treat warnings as errors" OFF)

function(quorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion $<$<BOOL:${QUORVANE_WERROR}>:-Werror>)
endfunction()
