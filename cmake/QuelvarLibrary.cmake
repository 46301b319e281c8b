# quelvar_add_library(NAME name SOURCES file... [PUBLIC target...] [PRIVATE target...])
#
# One static library per folder of the layout, from the sources and headers
# it names, with the repository root as its include root. Listing the files
# (rather than globbing the folder) makes a new file part of the build at
# the next configure, moc included. A folder that names headers only gives
# an interface library.
function(quelvar_add_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} quelvar_warnings)
  else()
    add_library(${ARG_NAME} INTERFACE ${ARG_SOURCES})
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()
