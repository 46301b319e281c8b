# quelvar-screenshots takes one folder: --help prints its usage and makes
# nothing, and any other option is refused (exit status 2) rather than taken
# for the name of a folder to write pictures into.
# cmake -DTOOL=... -DSCRATCH=... -P screenshotsoptions.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(option --help -h --bogus -x)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TOOL} ${option}
    WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(option STREQUAL "--help" OR option STREQUAL "-h")
    if(NOT status EQUAL 0 OR NOT out MATCHES "usage: quelvar-screenshots FOLDER")
      message(FATAL_ERROR "${option}: status ${status}, printed '${out}' '${err}'")
    endif()
  else()
    if(NOT status EQUAL 2 OR NOT err MATCHES "unknown option ${option}")
      message(FATAL_ERROR "${option}: status ${status}, told '${err}'")
    endif()
  endif()
  file(GLOB made LIST_DIRECTORIES true ${SCRATCH}/* ${SCRATCH}/.*)
  if(made)
    message(FATAL_ERROR "${option} made ${made}")
  endif()
endforeach()
