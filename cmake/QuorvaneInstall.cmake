# Installing the way a Debian package wants it: `cmake --install --strip` (and CPack) strip the
# programs of the compiler's version notes (.comment) as well as of their symbols, as dh_strip
# does; manual pages and the changelog are compressed with gzip -9n (no name, no time stamp, so
# the bytes depend on the text alone).
find_program(QUORVANE_GZIP gzip)

function(quorvane_install_program target)
  # Windows programs stand at the top of their folder, as users find them in a zip.
  set(destination ${CMAKE_INSTALL_BINDIR})
  if(WIN32)
    set(destination .)
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${destination})
  if(CMAKE_OBJCOPY AND NOT WIN32)
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"${installed}\"
    COMMAND_ERROR_IS_FATAL ANY)
endif()")
  endif()
endfunction()

# Compresses SOURCE into the build tree as NAME.gz and installs that into DESTINATION.
function(quorvane_install_gzipped source destination name)
  if(NOT QUORVANE_GZIP OR WIN32)
    return()
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${QUORVANE_GZIP} -9nc ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "quorvane_gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# A section 1 manual page, NAME.1.in with @PROJECT_VERSION@ filled in; the configured page is
# left in the build tree as NAME.1 for the tests.
function(quorvane_man_page source)
  get_filename_component(page ${source} NAME_WLE)
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${page} @ONLY)
  quorvane_install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/${page} ${CMAKE_INSTALL_MANDIR}/man1 ${page})
endfunction()
