# cmake -DBUILD_DIR=... -DDESTDIR=... -DSOURCE_DIR=... -DFILE=... -DREADELF=...
#   -P installtree.cmake
#
# Installs the whole build (every component) with the prefix /usr into a
# fresh DESTDIR, as a package does, and checks the tree (checktree.cmake):
# exactly the files of installtree.txt. The tree stays for the tests that
# validate the installed files.
include(${CMAKE_CURRENT_LIST_DIR}/checktree.cmake)

file(REMOVE_RECURSE ${DESTDIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

check_installed_tree(${DESTDIR} FALSE)
report_faults("the installed tree in ${DESTDIR}")
message(STATUS "installed exactly the files of installtree.txt into ${DESTDIR}")
