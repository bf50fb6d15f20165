# Fails when a file of src/ includes a folder that lies above its own in the stack of layers.
# Run as a build step: cmake -DSRC=<repo>/src -P CheckLayers.cmake
#
# Bottom first: each folder may use itself and the folders before it, never one after it.
set(LAYERS toolkit common scene menu orc tags items records round locations game)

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
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "The layers of src/ (bottom first: ${LAYERS}) are broken:\n${_bad}")
endif()
