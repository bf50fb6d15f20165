# cmake -DGAME=DIR -DFOLDER=DIR -P LinkGameFolder.cmake: makes FOLDER anew as a game folder
# whose every folder is a link to the one of GAME (the files at GAME's top level stay out).
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
file(GLOB _entries LIST_DIRECTORIES true "${GAME}/*")
foreach(e IN LISTS _entries)
  if(IS_DIRECTORY "${e}")
    get_filename_component(_name "${e}" NAME)
    file(CREATE_LINK "${e}" "${FOLDER}/${_name}" SYMBOLIC)
  endif()
endforeach()
