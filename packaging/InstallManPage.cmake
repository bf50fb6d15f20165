# Part of `cmake --install` (see Install.cmake): makes the man page for the prefix being
# installed to and installs it compressed as Debian wants it (gzip -9, no name or time in the
# header). The folders come in relative to the prefix; each install works in a folder of its
# own, so two installs at once (a package being made while the tests install) do not meet.
foreach(dir GAMESDIR LIBDIR DATADIR LOCALEDIR)
  set(MUNCHFALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${MUNCHFALL_INSTALL_${dir}}")
  string(REGEX REPLACE "/+" "/" MUNCHFALL_FULL_${dir} "${MUNCHFALL_FULL_${dir}}")
endforeach()
string(RANDOM LENGTH 12 _tag)
set(_dir "${MUNCHFALL_WORK_DIR}/man-${_tag}")
configure_file("${MUNCHFALL_SOURCE_DIR}/munchfall.6.in" "${_dir}/munchfall.6" @ONLY)
execute_process(COMMAND gzip -9n "${_dir}/munchfall.6" RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${_dir}/munchfall.6")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${MUNCHFALL_INSTALL_MANDIR}/man6" TYPE FILE
     FILES "${_dir}/munchfall.6.gz")
file(REMOVE_RECURSE "${_dir}")
