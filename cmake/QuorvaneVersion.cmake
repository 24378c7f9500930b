# The package version in every form a file of ours needs, all from project(VERSION): nothing
# else in the sources writes it.
#
#   PROJECT_VERSION           A.B.C.D  Debian package, AppStream release, manual pages, --version
#   QUORVANE_VERSION_COMMAS   A,B,C,D  the numbers of a Windows version record
#   QUORVANE_WINDOWS_VERSION  A.BB     the version record's text, the Windows packages' names
#
# Windows writes a version as major.minor with the minor in two digits (A.0B below 10). The
# window's caption, "Quorvane - v4.0.0", is a fixed text of the product and is not this version.
string(REPLACE "." "," QUORVANE_VERSION_COMMAS "${PROJECT_VERSION}")
if(PROJECT_VERSION_MINOR LESS 10)
  set(QUORVANE_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR})
else()
  set(QUORVANE_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
endif()

# For resource scripts (windres runs the C preprocessor over them): any program's version
# record includes this header from QUORVANE_VERSION_INCLUDE_DIR.
set(QUORVANE_VERSION_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvane_version.h.in
  ${QUORVANE_VERSION_INCLUDE_DIR}/quorvane_version.h @ONLY)
