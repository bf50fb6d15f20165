# The web build's two programs (included from the top-level CMakeLists.txt under emscripten).
#
# munchfall: the game for the page, in build-web/site/ with index.html and the preloaded data.
# The SDL platform runs unchanged: Asyncify lets its blocking loop and the modal message boxes
# give the browser its turn while they wait.
set(MUNCHFALL_SITE_DIR "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${MUNCHFALL_SITE_DIR}")
# The music is most of the download: for the page it is encoded again at 96 kbit/s (the desktop's
# is 128), which brings the whole page under 6 MB gzipped.
find_program(MUNCHFALL_LAME lame REQUIRED)
set(_web_music "${CMAKE_BINARY_DIR}/web-data/music")
file(MAKE_DIRECTORY "${_web_music}")
file(GLOB _tracks CONFIGURE_DEPENDS "${MUNCHFALL_WEB_DATA}/music/*.mp3")
set(_music)
foreach(t IN LISTS _tracks)
  get_filename_component(_n "${t}" NAME)
  add_custom_command(OUTPUT "${_web_music}/${_n}"
    COMMAND "${MUNCHFALL_LAME}" --quiet --mp3input -b 96 "${t}" "${_web_music}/${_n}"
    DEPENDS "${t}" COMMENT "Encoding music/${_n} for the page" VERBATIM)
  list(APPEND _music "${_web_music}/${_n}")
endforeach()
add_custom_target(munchfall_web_music DEPENDS ${_music})
add_dependencies(munchfall munchfall_web_music)
set(_preload "SHELL:--preload-file ${_web_music}@/game/music")
set(_data_deps ${_music})
set(_data_dirs GUI Food Bonuses OrcRight OrcLeft sfx fonts locale)
foreach(d IN LISTS _data_dirs)
  list(APPEND _preload "SHELL:--preload-file ${MUNCHFALL_WEB_DATA}/${d}@/game/${d}")
  file(GLOB _f CONFIGURE_DEPENDS "${MUNCHFALL_WEB_DATA}/${d}/*")
  list(APPEND _data_deps ${_f})
endforeach()
set_property(TARGET munchfall PROPERTY SOURCES "${CMAKE_SOURCE_DIR}/tools/web/main.cpp")
target_link_libraries(munchfall PRIVATE munchfall_toolkit)
set_target_properties(munchfall PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${MUNCHFALL_SITE_DIR}" SUFFIX ".js"
  LINK_DEPENDS "${_data_deps};${CMAKE_SOURCE_DIR}/tools/web/pre.js;${CMAKE_SOURCE_DIR}/tools/web/index.html")
target_link_options(munchfall PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=1048576
  -sENVIRONMENT=web -sFORCE_FILESYSTEM -lidbfs.js
  # SDL's audio and timers call these from JS; read from a file, as CMake would escape the '$'.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library-funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/web/pre.js" ${_preload})
# Beside it: the page, its icon, and the parchment and bold face its own boxes are drawn with.
add_custom_command(TARGET munchfall POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/tools/web/index.html"
          "${MUNCHFALL_SITE_DIR}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${MUNCHFALL_WEB_DATA}/GUI/Icon.png"
          "${MUNCHFALL_SITE_DIR}/icon.png"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${MUNCHFALL_EMBED_DIR}/parchment.png"
          "${MUNCHFALL_SITE_DIR}/parchment.png"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          "${MUNCHFALL_WEB_DATA}/fonts/comic-relief-latin-700-normal.woff"
          "${MUNCHFALL_WEB_DATA}/fonts/comic-relief-cyrillic-700-normal.woff" "${MUNCHFALL_SITE_DIR}/"
  VERBATIM)

# munchfall-sim.js: the runner for node, reading and writing the real files. The module is
# compiled synchronously from the file beside it, so node's own fetch (which cannot load a
# file path) never comes into it.
set_target_properties(munchfall-sim PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".js")
target_link_options(munchfall-sim PRIVATE
  -sNODERAWFS -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH
  -sTOTAL_STACK=1048576 -sEXIT_RUNTIME)

# The web tests (tests/web/): node for the runner, headless Chromium for the page.
enable_testing()
find_program(NODE_EXE node REQUIRED)
add_test(NAME web.sim_golden
  COMMAND ${NODE_EXE} "${CMAKE_SOURCE_DIR}/tests/web/sim_golden.mjs"
          "${MUNCHFALL_NATIVE_BUILD}/game/munchfall-sim" "$<TARGET_FILE:munchfall-sim>"
          "${MUNCHFALL_WEB_DATA}" "${CMAKE_SOURCE_DIR}/tests/golden")
# The page in Debian's Chromium (tests/web/page_test.mjs: puppeteer-core from tests/web/
# node_modules, which setup.sh installs); a round is played to its end, so it takes about 2.5 min.
add_test(NAME web.page
  COMMAND ${NODE_EXE} "${CMAKE_SOURCE_DIR}/tests/web/page_test.mjs" "${MUNCHFALL_SITE_DIR}"
          "${MUNCHFALL_NATIVE_BUILD}/game/munchfall-sim" "${MUNCHFALL_WEB_DATA}")
set_tests_properties(web.page PROPERTIES TIMEOUT 600)
