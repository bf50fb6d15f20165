# The web build (emscripten), included by the top-level CMakeLists.txt in place of the desktop's
# packages. Configured by tools/setup.sh web-build:
#
#   emcmake cmake -S . -B build-web -DMUNCHFALL_WEB_DEPS=.deps/web -DMUNCHFALL_NATIVE_BUILD=build
#
# The libraries come from tools/web/deps.sh (MUNCHFALL_WEB_DEPS); the pictures, music, sounds and
# fonts from a desktop build (MUNCHFALL_NATIVE_BUILD), since the generators run on the build
# machine, not in the browser. Makes build-web/site/ (the page: index.html, munchfall.js, .wasm,
# .data) and build-web/munchfall-sim.js (the runner, for node).

set(MUNCHFALL_WEB_DEPS "" CACHE PATH "The web libraries (tools/web/deps.sh PREFIX)")
set(MUNCHFALL_NATIVE_BUILD "" CACHE PATH "A desktop build folder whose game/ and embed/ the page uses")
if(NOT EXISTS "${MUNCHFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "MUNCHFALL_WEB_DEPS (${MUNCHFALL_WEB_DEPS}) holds no web libraries: run tools/web/deps.sh")
endif()
if(NOT EXISTS "${MUNCHFALL_NATIVE_BUILD}/game/GUI")
  message(FATAL_ERROR "MUNCHFALL_NATIVE_BUILD (${MUNCHFALL_NATIVE_BUILD}) holds no built game folder")
endif()
set(MUNCHFALL_BUILD_ART OFF)
set(MUNCHFALL_BUILD_MUSIC OFF)
set(MUNCHFALL_TESTS OFF)
set(MUNCHFALL_BENCH OFF)
set(MUNCHFALL_EMBED_DIR "${MUNCHFALL_NATIVE_BUILD}/embed")
set(MUNCHFALL_WEB_DATA "${MUNCHFALL_NATIVE_BUILD}/game")

# C++ exceptions carry the game's errors to its message boxes.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  add_library(${lib}::${lib} STATIC IMPORTED)
  set_target_properties(${lib}::${lib} PROPERTIES
    IMPORTED_LOCATION "${MUNCHFALL_WEB_DEPS}/lib/lib${lib}.a"
    INTERFACE_INCLUDE_DIRECTORIES "${MUNCHFALL_WEB_DEPS}/include/SDL2")
endforeach()
add_library(munchfall_freetype STATIC IMPORTED)
set_target_properties(munchfall_freetype PROPERTIES IMPORTED_LOCATION "${MUNCHFALL_WEB_DEPS}/lib/libfreetype.a")
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES munchfall_freetype SDL2::SDL2)
foreach(lib SDL2_image SDL2_mixer)
  set_property(TARGET ${lib}::${lib} PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endforeach()

# The header-only libraries from the build machine's Debian packages, without the rest of
# /usr/include (whose C library is not emscripten's).
set(_hdr "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_hdr}")
foreach(d nlohmann toml++)
  if(NOT EXISTS "${_hdr}/${d}")
    file(CREATE_LINK "/usr/include/${d}" "${_hdr}/${d}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_hdr}")
add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
set_target_properties(tomlplusplus::tomlplusplus PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_hdr}")
# No fontconfig in a browser: the font chain keeps to the bundled faces.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
set_target_properties(PkgConfig::FONTCONFIG PROPERTIES INTERFACE_COMPILE_DEFINITIONS TK_NO_FONTCONFIG)
