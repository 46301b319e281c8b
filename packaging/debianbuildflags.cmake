# With QUELVAR_DEBIAN_BUILD_FLAGS on (scripts/package sets it), the programs
# are compiled and linked with the flags a Debian package is built with:
# dpkg-buildflags' own, every hardening feature included (stack protector,
# fortified functions, full RELRO with immediate binding, format checks), and
# the source folder mapped to "." in the debugging information. Included by
# the top-level CMakeLists.txt before any target exists, so every target
# gets them.
if(NOT QUELVAR_DEBIAN_BUILD_FLAGS)
  return()
endif()
find_program(QUELVAR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${QUELVAR_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
message(STATUS "Debian build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} / ${debian_LDFLAGS}")
