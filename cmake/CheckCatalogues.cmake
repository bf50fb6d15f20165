# Fails when po/ lags behind the code: a text of the code (or of the desktop files) missing
# from po/munchfall.pot, an entry of it the code no longer has, or a text some po/<code>.po
# does not translate (or only fuzzily). Run by CTest:
#   cmake -DSOURCE=<repo> -DPOT_SCRIPT=<build>/po/MakePot.cmake -DWORK=<dir> -P CheckCatalogues.cmake
find_program(MSGCMP msgcmp REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -DOUT=${WORK}/fresh.pot -P "${POT_SCRIPT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext could not read the code")
endif()
set(_bad "")
# The same texts both ways (their places in the files may differ).
foreach(pair "${SOURCE}/po/munchfall.pot|${WORK}/fresh.pot" "${WORK}/fresh.pot|${SOURCE}/po/munchfall.pot")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 def)
  list(GET pair 1 ref)
  execute_process(COMMAND "${MSGCMP}" --use-untranslated "${def}" "${ref}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(APPEND _bad "po/munchfall.pot is not what the code says (run: cmake --build build --target munchfall_pot):\n${out}\n")
  endif()
endforeach()
file(STRINGS "${SOURCE}/po/LINGUAS" _linguas REGEX "^[^#]")
string(REGEX REPLACE "[ \t]+" ";" _linguas "${_linguas}")
foreach(lang IN LISTS _linguas)
  if(lang STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND "${MSGCMP}" "${SOURCE}/po/${lang}.po" "${WORK}/fresh.pot"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(APPEND _bad "po/${lang}.po leaves texts untranslated:\n${out}\n")
  endif()
  execute_process(COMMAND "${MSGFMT}" --check --statistics -o /dev/null "${SOURCE}/po/${lang}.po"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "fuzzy|untranslated")
    string(APPEND _bad "po/${lang}.po: ${out}\n")
  endif()
endforeach()
if(_bad)
  message(FATAL_ERROR "${_bad}")
endif()
