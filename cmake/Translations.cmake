# The game's languages, through gettext (included by the top-level CMakeLists.txt).
#
# po/munchfall.pot   the texts to translate, made by xgettext from the code (Texts.h, main.cpp),
#                    the desktop entry and the AppStream metadata: target munchfall_pot
# po/<code>.po       one language each, listed in po/LINGUAS
# Built:
#   <game>/locale/<code>/LC_MESSAGES/munchfall.mo        found by a built or unpacked copy
#   <build>/packaging/io.github.munchfall.Munchfall.desktop, .metainfo.xml   with the
#                    translations merged in (msgfmt --desktop, msgfmt --xml)
# Installed: share/locale/<code>/LC_MESSAGES/munchfall.mo.

if(EMSCRIPTEN)
  # The web build takes the desktop build's catalogues, as it takes its pictures: the page
  # preloads its locale/ (cmake/WebTargets.cmake), and the runner for node, whose executable
  # is node itself, reads them where they are.
  add_custom_target(munchfall_translations)
  target_compile_definitions(munchfall-sim PRIVATE MUNCHFALL_SIM_LOCALE_DIR="${MUNCHFALL_WEB_DATA}/locale/")
  return()
endif()

find_program(MUNCHFALL_MSGFMT msgfmt REQUIRED)
find_program(MUNCHFALL_XGETTEXT xgettext REQUIRED)
find_program(MUNCHFALL_MSGMERGE msgmerge REQUIRED)

set(MUNCHFALL_PO_DIR "${CMAKE_SOURCE_DIR}/po")
file(STRINGS "${MUNCHFALL_PO_DIR}/LINGUAS" _linguas REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" MUNCHFALL_LINGUAS "${_linguas}")
list(REMOVE_ITEM MUNCHFALL_LINGUAS "")

set(MUNCHFALL_LOCALE_DIR "${MUNCHFALL_GAME_DIR}/locale")
set(_mo_files)
foreach(lang IN LISTS MUNCHFALL_LINGUAS)
  set(_mo "${MUNCHFALL_LOCALE_DIR}/${lang}/LC_MESSAGES/munchfall.mo")
  add_custom_command(OUTPUT "${_mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${MUNCHFALL_LOCALE_DIR}/${lang}/LC_MESSAGES"
    COMMAND "${MUNCHFALL_MSGFMT}" --check -o "${_mo}" "${MUNCHFALL_PO_DIR}/${lang}.po"
    DEPENDS "${MUNCHFALL_PO_DIR}/${lang}.po"
    COMMENT "Compiling the ${lang} catalogue"
    VERBATIM)
  list(APPEND _mo_files "${_mo}")
endforeach()

# The desktop files, translated. The metadata is configured first (its version and date).
set(_pkg "${CMAKE_BINARY_DIR}/packaging")
set(_id io.github.munchfall.Munchfall)
configure_file("${CMAKE_SOURCE_DIR}/packaging/${_id}.metainfo.xml.in"
               "${_pkg}/template/${_id}.metainfo.xml" @ONLY)
set(_po_files)
foreach(lang IN LISTS MUNCHFALL_LINGUAS)
  list(APPEND _po_files "${MUNCHFALL_PO_DIR}/${lang}.po")
endforeach()
add_custom_command(OUTPUT "${_pkg}/${_id}.desktop"
  COMMAND "${MUNCHFALL_MSGFMT}" --desktop --template "${CMAKE_SOURCE_DIR}/packaging/${_id}.desktop.in"
          -d "${MUNCHFALL_PO_DIR}" -o "${_pkg}/${_id}.desktop"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${_id}.desktop.in" "${MUNCHFALL_PO_DIR}/LINGUAS" ${_po_files}
  COMMENT "Merging the translations into the desktop entry"
  VERBATIM)
add_custom_command(OUTPUT "${_pkg}/${_id}.metainfo.xml"
  COMMAND "${MUNCHFALL_MSGFMT}" --xml --template "${_pkg}/template/${_id}.metainfo.xml"
          -d "${MUNCHFALL_PO_DIR}" -o "${_pkg}/${_id}.metainfo.xml"
  DEPENDS "${_pkg}/template/${_id}.metainfo.xml" "${MUNCHFALL_PO_DIR}/LINGUAS" ${_po_files}
  COMMENT "Merging the translations into the AppStream metadata"
  VERBATIM)
add_custom_target(munchfall_translations ALL
  DEPENDS ${_mo_files} "${_pkg}/${_id}.desktop" "${_pkg}/${_id}.metainfo.xml")

# The files xgettext reads, and how it reads them.
set(MUNCHFALL_POT_SOURCES
    "${CMAKE_SOURCE_DIR}/src/common/Texts.h" "${CMAKE_SOURCE_DIR}/src/main.cpp")
# Writes a .pot of the code and the desktop files to OUT (run from the source folder, so that
# the references are relative to it).
set(_pot_script "${CMAKE_BINARY_DIR}/po/MakePot.cmake")
file(CONFIGURE OUTPUT "${_pot_script}" CONTENT [=[
set(_tmp "${OUT}.parts")
set(args --from-code=UTF-8 --keyword=N_ --keyword=NP_:1,2 --add-comments=TRANSLATORS:
    --package-name=Munchfall --package-version=@PROJECT_VERSION@
    --msgid-bugs-address=munchfall@users.noreply.github.com
    "--copyright-holder=the Munchfall developers" --sort-by-file)
file(MAKE_DIRECTORY "${_tmp}")
# The metadata under the name xgettext knows its rules by.
configure_file("@CMAKE_SOURCE_DIR@/packaging/@_id@.metainfo.xml.in"
               "${_tmp}/packaging/@_id@.metainfo.xml" COPYONLY)
execute_process(COMMAND "@MUNCHFALL_XGETTEXT@" ${args} --language=C++
                        -o "${_tmp}/code.pot" src/common/Texts.h src/main.cpp
                WORKING_DIRECTORY "@CMAKE_SOURCE_DIR@" RESULT_VARIABLE rc1)
execute_process(COMMAND "@MUNCHFALL_XGETTEXT@" --from-code=UTF-8 --language=Desktop
                        -o "${_tmp}/desktop.pot" packaging/@_id@.desktop.in
                WORKING_DIRECTORY "@CMAKE_SOURCE_DIR@" RESULT_VARIABLE rc2)
execute_process(COMMAND "@MUNCHFALL_XGETTEXT@" --from-code=UTF-8
                        -o "${_tmp}/metainfo.pot" packaging/@_id@.metainfo.xml
                WORKING_DIRECTORY "${_tmp}" RESULT_VARIABLE rc3)
execute_process(COMMAND "@MUNCHFALL_XGETTEXT@" ${args} --language=PO
                        -o "${OUT}" "${_tmp}/code.pot" "${_tmp}/desktop.pot" "${_tmp}/metainfo.pot"
                RESULT_VARIABLE rc4)
file(REMOVE_RECURSE "${_tmp}")
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT rc3 EQUAL 0 OR NOT rc4 EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
]=] @ONLY)
# Refreshes po/munchfall.pot from the code, and every po/<code>.po from it (new texts come in
# untranslated, for a translator to fill in).
set(_merge_cmds)
foreach(lang IN LISTS MUNCHFALL_LINGUAS)
  list(APPEND _merge_cmds COMMAND "${MUNCHFALL_MSGMERGE}" --quiet --update --backup=none
       --no-fuzzy-matching "${MUNCHFALL_PO_DIR}/${lang}.po" "${MUNCHFALL_PO_DIR}/munchfall.pot")
endforeach()
add_custom_target(munchfall_pot
  COMMAND ${CMAKE_COMMAND} -DOUT=${MUNCHFALL_PO_DIR}/munchfall.pot -P "${_pot_script}"
  ${_merge_cmds}
  COMMENT "Refreshing po/munchfall.pot and po/*.po from the code"
  VERBATIM)

# The installed catalogues' folder seen from the installed data folder (src/toolkit/Install.cpp).
file(RELATIVE_PATH _locale_rel "/${MUNCHFALL_INSTALL_DATADIR}" "/${CMAKE_INSTALL_LOCALEDIR}")
target_compile_definitions(munchfall_toolkit PRIVATE TK_LOCALE_FROM_DATA="${_locale_rel}/")
