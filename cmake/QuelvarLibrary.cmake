# quelvar_add_library(NAME name [PUBLIC_LIBS target...])
#
# One static library per folder of the layout, from every .cpp in the folder
# that calls it (and its headers), with the repository root as its include
# root. A folder that holds headers only gives an interface library.
function(quelvar_add_library)
  cmake_parse_arguments(ARG "" "NAME" "PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # moc's step only reruns for files it has seen before, so a Q_OBJECT header
  # that arrives in an existing build tree would never be moc'ed. When the
  # folder's headers change, drop the step's stamp so it runs again.
  set(known_headers ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.headers)
  set(previous_headers "")
  if(EXISTS ${known_headers})
    file(READ ${known_headers} previous_headers)
  endif()
  if(NOT previous_headers STREQUAL "${headers}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_autogen/timestamp)
    file(WRITE ${known_headers} "${headers}")
  endif()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources} ${headers})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE quelvar_warnings)
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_PUBLIC_LIBS})
  endif()
endfunction()
