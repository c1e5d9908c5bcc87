# cmake -DHEADER=resources/resource_ids.h -DOUTPUT=resource_names.inc -P resource_names.cmake
#
# The UI driver's table of names: one {"NAME", NAME} line for each number the header
# defines, so scenarios name controls, commands and icons as the client's code does
# and the compiler takes every number from the header itself (the one place they are
# defined: 1012 alone is five controls and a message).
file(STRINGS "${HEADER}" lines REGEX "^#define[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+[0-9]+")
get_filename_component(header_name "${HEADER}" NAME)
set(out "// Made from ${header_name} by resource_names.cmake at build time; not to be edited.\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^#define[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name "${line}")
  string(APPEND out "{\"${name}\", ${name}},\n")
endforeach()
file(WRITE "${OUTPUT}" "${out}")
