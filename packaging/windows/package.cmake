# The Windows packages, through CPack: a portable zip and an NSIS installer (Debian's nsis,
# makensis), both quorvane-<version>-win64, holding quorvane.exe, quorvane-keys.exe, the README
# and the licence. The installer is written by NSIS.template.in, beside this file.
#
# The version Windows shows is the program file's version record's, QUORVANE_WINDOWS_VERSION
# (cmake/QuorvaneVersion.cmake); the window's caption says v4.0.0 on purpose.

# Text files for Notepad and every other Windows editor: .txt, with CR LF line ends.
function(quorvane_windows_text source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION .)
endfunction()
quorvane_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/README.txt README.txt)
quorvane_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)

set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${QUORVANE_WINDOWS_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, exact desktop calculator")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME quorvane-${QUORVANE_WINDOWS_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quorvane)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
# The installer's template, in place of CPack's own.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_NSIS_DISPLAY_NAME Quorvane)
set(CPACK_NSIS_PACKAGE_NAME Quorvane)
set(CPACK_NSIS_INSTALLED_ICON_NAME quorvane.exe)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/quorvane.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/quorvane.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
# Read by the template (CPack hands every CPACK_ variable to it).
set(CPACK_QUORVANE_FILE_VERSION ${PROJECT_VERSION})
set(CPACK_QUORVANE_COPYRIGHT "Copyright (c) 2026 The Quorvane developers")
# The installer's pages in English and in the language of each catalog (NSIS's own language
# files), chosen by the Windows UI language: a German, Austrian or Swiss Windows gets the German
# pages, as NSIS matches the primary language where no page set has the exact one.
set(quorvane_nsis_languages de German es Spanish fr French it Italian ja Japanese
  pt_BR PortugueseBR ru Russian zh_CN SimpChinese)
set(quorvane_languages_nsh "!insertmacro MUI_LANGUAGE \"English\"\n")
foreach(language IN LISTS QUORVANE_LANGUAGES)
  list(FIND quorvane_nsis_languages ${language} at)
  if(at LESS 0)
    message(FATAL_ERROR
      "po/LINGUAS: ${language} has no installer language in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET quorvane_nsis_languages ${at} nsis_language)
  string(TOUPPER ${nsis_language} upper)
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/installer_texts.nsh has REGEX "LANG_${upper}}")
  if(NOT has)
    message(FATAL_ERROR "installer_texts.nsh has no sentences for ${nsis_language} (${language})")
  endif()
  string(APPEND quorvane_languages_nsh "!insertmacro MUI_LANGUAGE \"${nsis_language}\"\n")
endforeach()
string(APPEND quorvane_languages_nsh "!include \"${CMAKE_CURRENT_LIST_DIR}/installer_texts.nsh\"\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/installer_languages.nsh
  CONTENT "${quorvane_languages_nsh}")
set(CPACK_QUORVANE_LANGUAGES ${CMAKE_CURRENT_BINARY_DIR}/installer_languages.nsh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/installer_texts.nsh)

# Every file in the packages carries the time of the last commit, as in the Debian package.
configure_file(${PROJECT_SOURCE_DIR}/packaging/cpack_project_config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/cpack_project_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project_config.cmake)
include(CPack)
