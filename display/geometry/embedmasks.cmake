# Writes OUTPUT, a C++ source that holds the text of each mask file of FILES
# (paths joined by commas) by its file name, for
# display/geometry/picturemask.cpp:
#
#   cmake -DOUTPUT=embeddedmasks.cpp -DFILES=a.pbm,b.pbm -P embedmasks.cmake
#
# A plain PBM holds only digits, letters, blanks, '#' and line breaks, so
# each goes in as a raw string literal, byte for byte.
set(body "// Made by display/geometry/embedmasks.cmake from res/bitmaps; do not edit.\n")
string(APPEND body "#include <string_view>\n\nnamespace display::masks {\n\n")
string(APPEND body "std::string_view embeddedText(std::string_view name) {\n")
string(REPLACE "," ";" files "${FILES}")
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  if(text MATCHES "\\)pbm\"")
    message(FATAL_ERROR "${file} cannot be embedded as it stands")
  endif()
  string(APPEND body "    if (name == \"${name}\") {\n        return R\"pbm(${text})pbm\";\n    }\n")
endforeach()
string(APPEND body "    return {};\n}\n\n}  // namespace display::masks\n")
# Written only when it changes, so a build after no change compiles nothing.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${body}" @ONLY)
