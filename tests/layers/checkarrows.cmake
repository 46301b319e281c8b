# Builds one library's arrow probes and checks that each failed to compile for
# want of the header it names:
#
#   cmake -DBUILD=dir -DTARGET=probes -DKEEP_GOING=flags -DHEADERS=h... -DLAYER=name -P checkarrows.cmake
#
# Each probe includes one header of a library LAYER does not link, with
# LAYER's own include folders; a probe that compiles, or fails for another
# reason, is an arrow the build leaves open.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET} -- ${KEEP_GOING}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)

set(open "")
foreach(header IN LISTS HEADERS)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${header}")
  # GCC's words, then Clang's.
  if(output MATCHES "fatal error: ${pattern}: No such file or directory"
     OR output MATCHES "fatal error: '${pattern}' file not found")
    message("arrow closed: ${LAYER} cannot include \"${header}\"")
  else()
    list(APPEND open ${header})
  endif()
endforeach()

if(result EQUAL 0 OR open)
  message("${output}")
  foreach(header IN LISTS open)
    message("arrow open: ${LAYER} can include \"${header}\", a library it does not link")
  endforeach()
  message(FATAL_ERROR "${LAYER}: the build leaves arrows open")
endif()
