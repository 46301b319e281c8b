# cmake -DBUILD_DIR=... -DOUT_DIR=... -DSOURCE_DIR=... -DCPACK=... -DDPKG=...
#   -DDPKG_DEB=... -DDPKG_PARSECHANGELOG=... -DFILE=... -DREADELF=...
#   -DVERSION=... -P debpackage.cmake
#
# Makes the Debian package of the build with CPack, as scripts/package does
# for a release tree, and checks it through dpkg-deb:
# - --info: the package's name, version, architecture (dpkg's own),
#   maintainer, section and summary; its Depends hold what dpkg-shlibdeps
#   found for the programs (Qt's libraries, Qt Charts' among them, and the C
#   and C++ runtimes, under either release's name) and the two that no
#   library links (Qt SQL's SQLite driver, the dialogs' font), and no
#   development package; its changelog is of the same version;
# - --contents: exactly the files of installtree.txt, owned by root, with
#   their modes, and no link;
# - the unpacked tree passes the install tree's checks, its programs
#   stripped.
include(${CMAKE_CURRENT_LIST_DIR}/checktree.cmake)

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()

execute_process(COMMAND ${DPKG} --print-architecture OUTPUT_VARIABLE architecture
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB packages RELATIVE ${OUT_DIR} ${OUT_DIR}/*.deb)
if(NOT packages STREQUAL "quelvar_${VERSION}_${architecture}.deb")
  message(FATAL_ERROR "expected quelvar_${VERSION}_${architecture}.deb, cpack made: ${packages}")
endif()
set(package ${OUT_DIR}/${packages})

# --info
execute_process(COMMAND ${DPKG_DEB} --info ${package} RESULT_VARIABLE result
  OUTPUT_VARIABLE info ERROR_VARIABLE info)
message(STATUS "dpkg-deb --info ${packages}:\n${info}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --info failed")
endif()
set(fields
  "Package: quelvar"
  "Version: ${VERSION}"
  "Architecture: ${architecture}"
  "Maintainer: quelvar developers <quelvar@users.invalid>"
  "Section: education"
  "Priority: optional"
  "Recommends: libqt6sql6-psql"
  "Description: trainer for long-range rifle shooting through a telescopic sight")
foreach(field IN LISTS fields)
  string(FIND "${info}" "\n ${field}\n" at)
  if(at LESS 0)
    fault("--info lacks the line \"${field}\"")
  endif()
endforeach()
if(NOT info MATCHES "\n Depends: ([^\n]*)\n")
  fault("--info has no Depends")
endif()
string(REPLACE ", " ";" depends "${CMAKE_MATCH_1}")
set(names "")
foreach(dependency IN LISTS depends)
  string(REGEX REPLACE " .*" "" name "${dependency}")
  list(APPEND names ${name})
  if(name MATCHES "-dev$")
    fault("depends on a development package: ${dependency}")
  endif()
endforeach()
# Debian 13 renamed the libraries whose ABI the 64-bit time_t changed, with
# "t64" after the name (libqt6core6t64); either name is the library, as the
# release that built the package calls it.
foreach(needed libqt6sql6-sqlite fonts-dejavu-core libqt6core6 libqt6gui6 libqt6widgets6
    libqt6printsupport6 libqt6charts6 libc6 libstdc++6)
  if(NOT needed IN_LIST names AND NOT "${needed}t64" IN_LIST names)
    fault("Depends lacks ${needed} (or ${needed}t64)")
  endif()
endforeach()

# The changelog dpkg reads is of this version.
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${BUILD_DIR}/packaging/changelog -S Version
  OUTPUT_VARIABLE logged OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE problem)
if(NOT logged STREQUAL VERSION)
  fault("the changelog's version is \"${logged}\", not ${VERSION} ${problem}")
endif()

# --contents
execute_process(COMMAND ${DPKG_DEB} --contents ${package} RESULT_VARIABLE result
  OUTPUT_VARIABLE contents ERROR_VARIABLE contents)
message(STATUS "dpkg-deb --contents ${packages}:\n${contents}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --contents failed")
endif()
expected_files(expected)
string(REGEX REPLACE "\n$" "" contents "${contents}")
string(REPLACE "\n" ";" lines "${contents}")
set(listed "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([-dl][rwxsStT-]+) ([^ ]+) +[0-9]+ [0-9-]+ [0-9:]+ \\./(.*)$")
    fault("--contents line not understood: ${line}")
    continue()
  endif()
  set(mode ${CMAKE_MATCH_1})
  set(owner ${CMAKE_MATCH_2})
  set(path ${CMAKE_MATCH_3})
  if(NOT owner STREQUAL "root/root")
    fault("${path}: owned by ${owner}")
  endif()
  if(mode MATCHES "^d")
    if(NOT mode STREQUAL "drwxr-xr-x")
      fault("${path}: mode ${mode}")
    endif()
  elseif(mode MATCHES "^-")
    list(APPEND listed ${path})
    if(path MATCHES "^usr/bin/")
      set(wanted "-rwxr-xr-x")
    else()
      set(wanted "-rw-r--r--")
    endif()
    if(NOT mode STREQUAL wanted)
      fault("${path}: mode ${mode}, not ${wanted}")
    endif()
  else()
    fault("a link: ${line}")
  endif()
endforeach()
list(SORT listed)
if(NOT listed STREQUAL expected)
  foreach(path IN LISTS listed)
    if(NOT path IN_LIST expected)
      fault("--contents lists a file not expected: ${path}")
    endif()
  endforeach()
  foreach(path IN LISTS expected)
    if(NOT path IN_LIST listed)
      fault("--contents lacks ${path}")
    endif()
  endforeach()
endif()

# The files themselves.
execute_process(COMMAND ${DPKG_DEB} -x ${package} ${OUT_DIR}/root RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
check_installed_tree(${OUT_DIR}/root TRUE)

report_faults("the package ${package}")
message(STATUS "${packages}: the install tree, its dependencies and its fields")
