# Checks every include of the program's libraries against their links:
#
#   cmake -DMANIFEST=layers.cmake [-DLIBRARY=name -DSOURCES=file...] -P checkincludes.cmake
#
# MANIFEST is written at configure time (tests/layers/CMakeLists.txt): for
# each library its folder, its listed sources, its public and private links
# and the Qt modules those links allow. With LIBRARY and SOURCES the given
# files are checked as if they were that library's only sources (the
# fixtures use this). Each include is refused when:
# - its path climbs out of the include roots ("..", or absolute): from a
#   folder's own files, "../app/shell/mainframe.h" would resolve beside them;
# - it names a folder of ours whose library is not linked (the include roots
#   stop most of these at compile time, but not one reached through another
#   library's public links);
# - it names a Qt header whose module the library's links do not bring: Qt's
#   include root is shared, so <QtWidgets/QPushButton> compiles anywhere;
# - it is in a header and what it names is linked only privately.
# A link whose folder or Qt module no file includes is refused too, and so is
# a file in a library's folder that its list leaves out (it would escape
# these checks). Each refusal is one line naming the file.
cmake_minimum_required(VERSION 3.25)

include(${MANIFEST})

set(checked ${layers})
if(DEFINED LIBRARY)
  set(checked ${LIBRARY})
  set(${LIBRARY}_sources ${SOURCES})
  set(${LIBRARY}_others "")
  set(skip_listing ON)
endif()

file(GLOB qt_module_dirs LIST_DIRECTORIES true RELATIVE ${qt_root} ${qt_root}/Qt*)
set(qt_modules "")
foreach(dir IN LISTS qt_module_dirs)
  if(IS_DIRECTORY ${qt_root}/${dir})
    string(REGEX REPLACE "^Qt" "" module ${dir})
    list(APPEND qt_modules ${module})
  endif()
endforeach()

set(refusals "")
macro(refuse text)
  list(APPEND refusals "${text}")
endmacro()

# The library whose folder holds `path` (relative to the repository root),
# the deepest folder winning; empty when it is no library's.
function(owner_of path out)
  set(best "")
  set(best_length 0)
  foreach(layer IN LISTS layers)
    set(folder ${${layer}_folder})
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${layer})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# The Qt module (Core, Gui, Widgets, ...) that provides `name`, or empty.
function(qt_module_of name out)
  set(found "")
  set(prefix "")
  if(name MATCHES "^Qt([A-Za-z]+)/")
    set(prefix ${CMAKE_MATCH_1})
  endif()
  if(prefix AND prefix IN_LIST qt_modules)
    set(found ${prefix})
  else()
    foreach(module IN LISTS qt_modules)
      if(EXISTS ${qt_root}/Qt${module}/${name})
        set(found ${module})
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(file_count 0)
set(include_count 0)
foreach(layer IN LISTS checked)
  set(linked ${${layer}_public} ${${layer}_private})
  set(used_layers "")
  set(used_modules "")
  foreach(file IN LISTS ${layer}_sources)
    math(EXPR file_count "${file_count} + 1")
    file(RELATIVE_PATH shown ${source_root} ${file})
    set(is_header OFF)
    if(file MATCHES "\\.h$")
      set(is_header ON)
    endif()
    file(STRINGS ${file} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      set(at "${shown}:${number}")
      math(EXPR include_count "${include_count} + 1")
      if(name MATCHES "^/" OR name MATCHES "(^|/)\\.\\.(/|$)")
        refuse("${at}: \"${name}\" climbs out of the include roots (name it from its folder)")
        continue()
      endif()
      if(EXISTS ${source_root}/${name} AND NOT IS_DIRECTORY ${source_root}/${name})
        owner_of(${name} owner)
        if(owner STREQUAL "")
          refuse("${at}: \"${name}\" belongs to no library of the program")
        elseif(NOT owner STREQUAL layer)
          list(APPEND used_layers ${owner})
          if(NOT owner IN_LIST linked)
            refuse("${at}: \"${name}\" is ${owner}'s, which ${layer} does not link")
          elseif(is_header AND NOT owner IN_LIST ${layer}_public)
            refuse("${at}: a header includes \"${name}\", but ${layer} links ${owner} privately")
          endif()
        endif()
        continue()
      endif()
      qt_module_of("${name}" module)
      if(module STREQUAL "")
        continue()
      endif()
      list(APPEND used_modules ${module})
      if(NOT module IN_LIST ${layer}_qt_all)
        list(JOIN ${layer}_qt_all ", " allowed)
        if(allowed STREQUAL "")
          set(allowed "none")
        endif()
        refuse("${at}: <${name}> is Qt${module}'s, which ${layer} does not link (its Qt modules: ${allowed})")
      elseif(is_header AND NOT module IN_LIST ${layer}_qt_public)
        refuse("${at}: a header includes <${name}>, but ${layer} links Qt${module} privately")
      endif()
    endforeach()
  endforeach()

  foreach(link IN LISTS linked)
    if(link IN_LIST layers)
      if(NOT link IN_LIST used_layers)
        refuse("${layer} links ${link} but includes none of its headers")
      endif()
    elseif(link MATCHES "^Qt6?::(.+)$")
      if(NOT CMAKE_MATCH_1 IN_LIST used_modules)
        refuse("${layer} links ${link} but includes none of its headers")
      endif()
    endif()
  endforeach()

  if(NOT skip_listing)
    file(GLOB present ${source_root}/${${layer}_folder}/*.cpp ${source_root}/${${layer}_folder}/*.h)
    foreach(file IN LISTS present)
      if(NOT file IN_LIST ${layer}_sources AND NOT file IN_LIST ${layer}_others)
        file(RELATIVE_PATH shown ${source_root} ${file})
        refuse("${shown}: in ${layer}'s folder but not in its list of sources")
      endif()
    endforeach()
  endif()
endforeach()

list(LENGTH checked library_count)
if(refusals)
  list(LENGTH refusals refusal_count)
  foreach(text IN LISTS refusals)
    message("layer check: ${text}")
  endforeach()
  message(FATAL_ERROR "layer check: ${refusal_count} refused in ${library_count} libraries")
endif()
message("layer check: ${include_count} includes in ${file_count} files of ${library_count} libraries,"
        " each within its library's links")
