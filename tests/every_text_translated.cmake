# Every text the program's windows put through tr() has a Russian translation: lupdate reads the
# sources into a copy of the translation file, and any text it had to add, or any translation left
# unfinished, is listed. Run as: cmake -DLUPDATE=... -DSOURCES=... -DTS=... -DWORK=... -P <this>
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/check.ts")
configure_file("${TS}" "${copy}" COPYONLY)
execute_process(COMMAND "${LUPDATE}" -locations none "${SOURCES}" -ts "${copy}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${output}")
endif()
file(READ "${copy}" text)
# The source of every message whose translation is unfinished, with the window it belongs to.
string(REGEX MATCHALL "<name>[^<]*</name>|<source>[^<]*</source>[ \r\n]*(<comment>[^<]*</comment>[ \r\n]*)?<translation type=\"unfinished\"" found "${text}")
set(missing "")
set(context "")
foreach(item IN LISTS found)
  if(item MATCHES "^<name>([^<]*)</name>$")
    set(context "${CMAKE_MATCH_1}")
  elseif(item MATCHES "<source>([^<]*)</source>")
    string(APPEND missing "\n  ${context}: ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "texts without a Russian translation in ${TS}:${missing}")
endif()
message(STATUS "every text is translated")
