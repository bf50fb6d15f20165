# Fails when a file of src/ includes a folder that lies above its own in the stack of layers,
# or when a rule folder includes a toolkit header outside the ones the rules may use.
# Run as a build step: cmake -DSRC=<repo>/src -P CheckLayers.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
#
# Bottom first: each folder may use itself and the folders before it, never one after it. The
# game's rules (common up to model) lie below the scene: they compute a round without a
# window, a picture or a font, and the game layer shows their state in the scene. appinfo, the
# game as the toolkit knows it (its name, actions, keys, languages, settings, faces and scene
# size), sits above the rules, out of their reach, and below the scene, which takes its size.
set(LAYERS toolkit common orc tags items records round locations model appinfo scene menu game)
set(RULE_FOLDERS common orc tags items records round locations model)
# What the rules may include from the toolkit: headers that draw nothing and include no header
# that does (checked below too).
set(RULE_TOOLKIT AppInfo.h Catalogue.h CodePage.h Error.h Files.h Gamepad.h KeyNames.h
    Keyboard.h Language.h Random.h SettingValues.h Utf8.h)

file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(_bad "")
foreach(_f IN LISTS _files)
  get_filename_component(_dir "${_f}" DIRECTORY)
  if(_dir STREQUAL "")
    continue()  # main.cpp: the program itself sits on top of everything
  endif()
  string(REGEX REPLACE "/.*" "" _layer "${_dir}")
  list(FIND LAYERS "${_layer}" _rank)
  if(_rank EQUAL -1)
    string(APPEND _bad "  ${_f}: folder '${_layer}' is in no layer (add it to cmake/CheckLayers.cmake)\n")
    continue()
  endif()
  list(FIND RULE_FOLDERS "${_layer}" _isRule)
  file(STRINGS "${SRC}/${_f}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(_inc IN LISTS _includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" _used "${_inc}")
    list(FIND LAYERS "${_used}" _usedRank)
    if(_usedRank EQUAL -1)
      continue()  # not a folder of src/
    endif()
    if(_usedRank GREATER _rank)
      string(APPEND _bad "  ${_f} includes ${_used}/, which lies above ${_layer}/\n")
    endif()
    if(NOT _isRule EQUAL -1 AND _used STREQUAL "toolkit")
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"toolkit/([^\"]+)\".*" "\\1" _header "${_inc}")
      if(NOT _header IN_LIST RULE_TOOLKIT)
        string(APPEND _bad "  ${_f} includes toolkit/${_header}, which the rules may not use\n")
      endif()
    endif()
  endforeach()
endforeach()
# The toolkit headers the rules use include only each other.
foreach(_header IN LISTS RULE_TOOLKIT)
  file(STRINGS "${SRC}/toolkit/${_header}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"toolkit/")
  foreach(_inc IN LISTS _includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"toolkit/([^\"]+)\".*" "\\1" _used "${_inc}")
    if(NOT _used IN_LIST RULE_TOOLKIT)
      string(APPEND _bad "  toolkit/${_header}, which the rules use, includes toolkit/${_used}\n")
    endif()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "The layers of src/ (bottom first: ${LAYERS}) are broken:\n${_bad}")
endif()
