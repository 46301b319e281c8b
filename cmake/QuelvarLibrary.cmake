# quelvar_add_include_root(TARGET SCOPE FOLDER)
#
# Gives TARGET an include root of its own that shows one folder of the
# repository and nothing else: ${PROJECT_BINARY_DIR}/include/TARGET holds a
# single link named by the folder's path (include/quelvar_display/display ->
# <source>/display), so "display/scene.h" resolves and "app/shell/mainframe.h" does
# not. SCOPE is PUBLIC, PRIVATE or INTERFACE, as for
# target_include_directories. Each configure makes the root anew, so a folder
# that moved leaves no old link behind (removing the root removes the link,
# never what it points to).
function(quelvar_add_include_root target scope folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# quelvar_add_library(NAME name SOURCES file... [PUBLIC target...] [PRIVATE target...])
#
# One library per folder of the layout, from the sources and headers it names
# (a folder that names headers only gives an interface library). Listing the
# files, rather than globbing the folder, makes a new file part of the build
# at the next configure, moc included.
#
# The library's include root shows its own folder only (see
# quelvar_add_include_root); every other folder it includes must come from a
# library it links. PUBLIC are the links its headers include, PRIVATE those
# only its sources include. The layer checks in tests/layers read the folder,
# the sources and both lists back from the target's QUELVAR_* properties.
function(quelvar_add_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
    quelvar_add_include_root(${ARG_NAME} PUBLIC ${folder})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} quelvar_warnings)
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "${ARG_NAME}: a library of headers only has no private links")
    endif()
    add_library(${ARG_NAME} INTERFACE ${ARG_SOURCES})
    quelvar_add_include_root(${ARG_NAME} INTERFACE ${folder})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_PUBLIC})
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_target_properties(${ARG_NAME} PROPERTIES
    QUELVAR_FOLDER ${folder}
    QUELVAR_SOURCES "${ARG_SOURCES}"
    QUELVAR_PUBLIC "${ARG_PUBLIC}"
    QUELVAR_PRIVATE "${ARG_PRIVATE}")
  set_property(GLOBAL APPEND PROPERTY QUELVAR_LIBRARIES ${ARG_NAME})
endfunction()
