# Building for Windows on Linux: the tests run the .exe files under Wine (wine64), through a small
# wrapper that gives this build a Wine prefix of its own. Without Wine the programs are built and
# their tests are left out, saying why.
set(QUORVANE_WINE_FOUND OFF)
if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  # Debian's wine64 puts its loader outside PATH; `wine` (package wine) finds it too.
  find_program(QUORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
  find_program(QUORVANE_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
  find_package(Python3 COMPONENTS Interpreter)
  if(QUORVANE_WINE AND QUORVANE_WINESERVER AND Python3_Interpreter_FOUND)
    set(QUORVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                       WORLD_READ WORLD_EXECUTE @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    set(QUORVANE_WINE_FOUND ON)
  else()
    message(STATUS "Wine (wine64) or Python 3 not found: the Windows programs are built but not tested")
  endif()
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
  set(QUORVANE_WINE_FOUND ON)
endif()
