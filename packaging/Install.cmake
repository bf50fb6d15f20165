# Installing Munchfall, and its Debian package (included by the top-level CMakeLists.txt).
#
# Debian's games layout, GNUInstallDirs for the rest (paths relative to the prefix):
#   games/munchfall                         the command: a link to the executable
#   lib/games/munchfall/munchfall           the executable
#   lib/games/munchfall/data-folder         marks the copy as installed, names the data folder
#   share/games/munchfall/                  pictures, music, sounds and fonts
#   share/locale/<code>/LC_MESSAGES/munchfall.mo   the translations (cmake/Translations.cmake)
#   share/applications/, share/metainfo/, share/icons/hicolor/<n>x<n>/apps/, share/man/man6/,
#   share/doc/munchfall/                    desktop entry, metadata, icons, man page, licences
# Everything is in component Game; munchfall-sim, a developer's tool, is in Development, which
# is installed only on request (cmake --install build --component Development) and never
# packaged.
#
#   cmake --install build [--prefix DIR]      DESTDIR is honoured
#   cd build && cpack -G DEB                  munchfall_<version>_<arch>.deb

include(GNUInstallDirs)

set(MUNCHFALL_INSTALL_GAMESDIR "games" CACHE STRING "Where the command goes")
set(MUNCHFALL_INSTALL_LIBDIR "lib/games/munchfall" CACHE STRING "Where the executable goes")
set(MUNCHFALL_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/munchfall" CACHE STRING
    "Where the pictures, music, sounds and fonts go")
set(MUNCHFALL_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/munchfall" CACHE STRING
    "Where the copyright and changelog go")
foreach(dir GAMESDIR LIBDIR DATADIR DOCDIR)
  if(IS_ABSOLUTE "${MUNCHFALL_INSTALL_${dir}}")
    # The marker and the command's link name their targets relative to the prefix.
    message(FATAL_ERROR "MUNCHFALL_INSTALL_${dir} must be relative to the install prefix")
  endif()
endforeach()

set(MUNCHFALL_ID io.github.munchfall.Munchfall)
set(MUNCHFALL_HOMEPAGE "https://munchfall.github.io/")
set(MUNCHFALL_CONTACT "Munchfall developers <munchfall@users.noreply.github.com>")
set(MUNCHFALL_RELEASE_DATE 2026-12-22)
set(MUNCHFALL_RELEASE_DATE_RFC2822 "Tue, 22 Dec 2026 12:00:00 +0000")
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME Game)
# Installing and packaging take what was built (build first): cpack must not start a build of
# its own, with one job, while the tests run the built programs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Folders as a package has them, whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(_pkg "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${_pkg}")

target_compile_definitions(munchfall PRIVATE MUNCHFALL_VERSION="${PROJECT_VERSION}")

# ---- The game ------------------------------------------------------------------------------
install(TARGETS munchfall RUNTIME DESTINATION "${MUNCHFALL_INSTALL_LIBDIR}")
install(TARGETS munchfall-sim RUNTIME DESTINATION "${MUNCHFALL_INSTALL_LIBDIR}"
        COMPONENT Development EXCLUDE_FROM_ALL)

file(RELATIVE_PATH _data_rel "/${MUNCHFALL_INSTALL_LIBDIR}" "/${MUNCHFALL_INSTALL_DATADIR}")
file(CONFIGURE OUTPUT "${_pkg}/data-folder" CONTENT
"# This copy of Munchfall is installed: it reads its pictures, music, sounds and fonts from
# the folder below, relative to the folder of this file, and keeps each player's Records.dat
# in $XDG_DATA_HOME/munchfall/. Without this file the game finds everything beside itself.
${_data_rel}/
")
install(FILES "${_pkg}/data-folder" DESTINATION "${MUNCHFALL_INSTALL_LIBDIR}")

file(RELATIVE_PATH _exe_rel "/${MUNCHFALL_INSTALL_GAMESDIR}" "/${MUNCHFALL_INSTALL_LIBDIR}/munchfall")
file(REMOVE "${_pkg}/munchfall")
file(CREATE_LINK "${_exe_rel}" "${_pkg}/munchfall" SYMBOLIC)
install(FILES "${_pkg}/munchfall" DESTINATION "${MUNCHFALL_INSTALL_GAMESDIR}")

# The data: every folder of the game folder (GUI/, Food/, …, music/, fonts/), nothing of its
# top level (the executables, a Records.dat of a game played there, its temporaries); its
# locale/ goes to the system's locale folder instead.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" _game_re "${MUNCHFALL_GAME_DIR}")
install(DIRECTORY "${MUNCHFALL_GAME_DIR}/" DESTINATION "${MUNCHFALL_INSTALL_DATADIR}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        FILES_MATCHING REGEX "^${_game_re}/[^/]+/"
        REGEX "^${_game_re}/locale(/|$)" EXCLUDE)
install(DIRECTORY "${MUNCHFALL_GAME_DIR}/locale/" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        FILES_MATCHING PATTERN "*.mo")

# ---- Desktop integration -------------------------------------------------------------------
# Both with their translations merged in from po/ (cmake/Translations.cmake).
install(FILES "${_pkg}/${MUNCHFALL_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES "${_pkg}/${MUNCHFALL_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
if(TARGET munchfall_art)
  foreach(n IN LISTS MUNCHFALL_ICON_SIZES)
    install(FILES "${MUNCHFALL_ICON_DIR}/${n}x${n}.png"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${n}x${n}/apps"
            RENAME "${MUNCHFALL_ID}.png")
  endforeach()
else()
  message(STATUS "The pictures are stand-ins (MUNCHFALL_BUILD_ART is off): no desktop icons are installed")
endif()

# The man page names the folders of the prefix it is installed to, so it is made then
# (cpack installs to /usr, whatever the build was configured with).
install(CODE "
  set(MUNCHFALL_SOURCE_DIR \"${CMAKE_CURRENT_LIST_DIR}\")
  set(MUNCHFALL_WORK_DIR \"${_pkg}\")
  set(MUNCHFALL_INSTALL_GAMESDIR \"${MUNCHFALL_INSTALL_GAMESDIR}\")
  set(MUNCHFALL_INSTALL_LIBDIR \"${MUNCHFALL_INSTALL_LIBDIR}\")
  set(MUNCHFALL_INSTALL_DATADIR \"${MUNCHFALL_INSTALL_DATADIR}\")
  set(MUNCHFALL_INSTALL_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(MUNCHFALL_INSTALL_LOCALEDIR \"${CMAKE_INSTALL_LOCALEDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(MUNCHFALL_RELEASE_DATE \"${MUNCHFALL_RELEASE_DATE}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallManPage.cmake\")
")

# ---- Licences ------------------------------------------------------------------------------
# Debian's machine-readable copyright file: our code under Expat (the MIT licence), the
# bundled font under the SIL OFL 1.1. The licence texts are indented as the format wants.
function(munchfall_copyright_text file out)
  file(STRINGS "${file}" _lines ENCODING UTF-8)
  set(_text)
  foreach(l IN LISTS _lines)
    string(STRIP "${l}" _bare)
    if(_bare STREQUAL "")
      string(APPEND _text " .\n")
    else()
      string(APPEND _text " ${l}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" _text "${_text}")
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" _license)
string(FIND "${_license}" "\n----" _cut)
string(SUBSTRING "${_license}" 0 ${_cut} _license)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" _license "${_license}")
string(STRIP "${_license}" _license)
file(WRITE "${_pkg}/expat.txt" "${_license}\n")
munchfall_copyright_text("${_pkg}/expat.txt" MUNCHFALL_EXPAT_TEXT)
if(EXISTS "${MUNCHFALL_FONT_DIR}/LICENSE")
  # The first line holds the font's copyright, which the file's own field gives.
  file(STRINGS "${MUNCHFALL_FONT_DIR}/LICENSE" _ofl ENCODING UTF-8)
  list(REMOVE_AT _ofl 0)
  list(JOIN _ofl "\n" _ofl)
  string(REGEX REPLACE "^\n+" "" _ofl "${_ofl}")
  file(WRITE "${_pkg}/ofl.txt" "${_ofl}\n")
  munchfall_copyright_text("${_pkg}/ofl.txt" MUNCHFALL_OFL_TEXT)
else()
  set(MUNCHFALL_OFL_TEXT " The SIL Open Font License, Version 1.1: https://openfontlicense.org/")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright.in" "${_pkg}/copyright" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.in" "${_pkg}/changelog" @ONLY)
# Compressed as Debian wants it: the most, with no name or time in the gzip header.
find_program(MUNCHFALL_GZIP gzip REQUIRED)
execute_process(COMMAND "${MUNCHFALL_GZIP}" -9nf "${_pkg}/changelog" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${_pkg}/changelog")
endif()
install(FILES "${_pkg}/copyright" "${_pkg}/changelog.gz" DESTINATION "${MUNCHFALL_INSTALL_DOCDIR}")

# ---- Screenshots for the metadata's web page -------------------------------------------------
# build/screenshots/menu.png and round.png, taken by the headless runner in a game folder of its
# own (links to the folders of the real one), so that its Records.dat stays there.
set(_shots "${CMAKE_BINARY_DIR}/screenshots")
add_custom_command(OUTPUT "${_shots}/menu.png" "${_shots}/round.png"
  COMMAND ${CMAKE_COMMAND} -DGAME=${MUNCHFALL_GAME_DIR} -DFOLDER=${_shots}/game
          -P "${CMAKE_CURRENT_LIST_DIR}/LinkGameFolder.cmake"
  COMMAND munchfall-sim --folder "${_shots}/game/" --script "${CMAKE_CURRENT_LIST_DIR}/screenshot.script"
          --shot "500:${_shots}/menu.png" --shot "9500:${_shots}/round.png"
  DEPENDS munchfall-sim "${CMAKE_CURRENT_LIST_DIR}/screenshot.script" ${MUNCHFALL_ART_TARGET}
  COMMENT "Screenshots for the metadata: ${_shots}/"
  VERBATIM)
add_custom_target(munchfall_screenshots DEPENDS "${_shots}/menu.png" "${_shots}/round.png")

# ---- The Debian package --------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME munchfall)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Munchfall developers")
set(CPACK_PACKAGE_CONTACT "${MUNCHFALL_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catch falling food with a hungry orc")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the game's component: the developer's tools stay out.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Game;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MUNCHFALL_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MUNCHFALL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The summary above is the synopsis; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small arcade game: an orc walks along the bottom of the window and catches
falling food with its mouth before the two minutes of a round run out. Food of
one kind in a row builds a combo, meat makes the orc fatter and slower, fruit
and vegetables slim it down, and six bonuses help for a while. Two places with
their own music, and a table of the ten best results. The game speaks English
and Russian, following the desktop's language.")
include(CPack)
