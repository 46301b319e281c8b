# Checks that docs/layers.md tells the links as the build states them:
#
#   cmake -DMANIFEST=layers.cmake -DDOCS=docs/layers.md -P checkdocs.cmake
#
# The rows of its table (the lines that start with "| `quelvar_") must be,
# in order, the rows made here from the manifest; on a difference the rows
# the build makes are printed, ready to paste.
cmake_minimum_required(VERSION 3.25)

include(${MANIFEST})

function(names list out)
  set(quoted "")
  foreach(name IN LISTS list)
    list(APPEND quoted "`${name}`")
  endforeach()
  list(JOIN quoted ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

set(expected "")
foreach(layer IN LISTS layers)
  names("${${layer}_public}" public)
  names("${${layer}_private}" private)
  list(JOIN ${layer}_qt_all ", " qt)
  foreach(cell public private qt)
    if(${cell} STREQUAL "")
      set(${cell} "none")
    endif()
  endforeach()
  list(APPEND expected "| `${layer}` | `${${layer}_folder}/` | ${public} | ${private} | ${qt} |")
endforeach()

file(STRINGS ${DOCS} rows REGEX "^\\| `quelvar_")
if(NOT rows STREQUAL expected)
  message("docs/layers.md's table differs from the build; the build's rows are:")
  foreach(row IN LISTS expected)
    message("${row}")
  endforeach()
  message(FATAL_ERROR "docs/layers.md does not tell the links as the build states them")
endif()
list(LENGTH rows count)
message("docs/layers.md: ${count} rows, as the build states them")
