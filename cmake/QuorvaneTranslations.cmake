# The catalogs in po/, one per language in po/LINGUAS, are the one source of every translated
# text: the Qt window's (compiled to .qm and built into the program), the Windows program's
# (string tables, one per language) and the desktop entry's and AppStream record's (merged into
# the installed files by msgfmt).
set(QUORVANE_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${QUORVANE_PO_DIR}/LINGUAS QUORVANE_LANGUAGES REGEX "^[^#]")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${QUORVANE_PO_DIR}/LINGUAS)
set(QUORVANE_CATALOGS)
foreach(language IN LISTS QUORVANE_LANGUAGES)
  list(APPEND QUORVANE_CATALOGS ${QUORVANE_PO_DIR}/${language}.po)
endforeach()

# The environment of a test that expects the English texts, whatever the language of the
# developer who runs it (the translation checks set their own).
set(QUORVANE_ENGLISH_ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;LANGUAGE=")

# The Qt window's catalogs, as resources :/i18n/quorvane_LANG.qm of target (a static library:
# Q_INIT_RESOURCE(quorvane_translations) in ui/qt/translations.cpp keeps the linker from dropping
# them). Only their place is registered at start; one is read only for a language that has one.
function(quorvane_qt_translations target)
  find_program(QUORVANE_LCONVERT lconvert HINTS /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/bin
    NO_CACHE REQUIRED)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(compiled)
  set(qrc "<RCC>\n  <qresource prefix=\"/i18n\">\n")
  foreach(language IN LISTS QUORVANE_LANGUAGES)
    set(qm ${dir}/quorvane_${language}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${QUORVANE_LCONVERT} -i ${QUORVANE_PO_DIR}/${language}.po -o ${qm}
      DEPENDS ${QUORVANE_PO_DIR}/${language}.po VERBATIM)
    list(APPEND compiled ${qm})
    string(APPEND qrc "    <file>quorvane_${language}.qm</file>\n")
  endforeach()
  string(APPEND qrc "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${dir}/quorvane_translations.qrc CONTENT "${qrc}" @ONLY)
  set(source ${dir}/qrc_quorvane_translations.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND Qt6::rcc --name quorvane_translations -o ${source} ${dir}/quorvane_translations.qrc
    DEPENDS ${compiled} ${dir}/quorvane_translations.qrc VERBATIM)
  set_source_files_properties(${source} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${source})
endfunction()

# The Windows program's string tables and the header of their ids (window_text_ids.hpp).
function(quorvane_win32_string_table target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/texts)
  set(script ${QUORVANE_PO_DIR}/win32_string_table.py)
  add_custom_command(OUTPUT ${dir}/window_texts.rc ${dir}/window_text_ids.hpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${Python3_EXECUTABLE} ${script} --po-dir ${QUORVANE_PO_DIR}
      --rc ${dir}/window_texts.rc --header ${dir}/window_text_ids.hpp
    DEPENDS ${script} ${QUORVANE_PO_DIR}/quorvane.pot ${QUORVANE_PO_DIR}/LINGUAS
      ${QUORVANE_CATALOGS}
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/window_texts.rc ${dir}/window_text_ids.hpp)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# A desktop entry (kind "desktop") or AppStream record ("xml") with the catalogs' translations
# merged in: TEMPLATE.in becomes OUTPUT, which a target of the caller's directory must depend on.
function(quorvane_translated_file kind template output)
  find_program(QUORVANE_MSGFMT msgfmt NO_CACHE REQUIRED)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QUORVANE_MSGFMT} --${kind} --template=${template} -d ${QUORVANE_PO_DIR}
      -o ${output}
    DEPENDS ${template} ${QUORVANE_PO_DIR}/LINGUAS ${QUORVANE_CATALOGS} VERBATIM)
endfunction()
