# The built-in picture, grid/data/knot.bin (little-endian float32 x, y, z per entry),
# written at configure time as C++ initialisers, an entry a line, each value as its
# float32 bits: embed_table(IN OUT). grid/point_grid.cpp turns the bits back into the
# very same floats. The file is written only when it changes, and CMake configures
# again when the table does.
function(embed_table in out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in})
  file(READ ${in} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR leftover "${digits} % 24")  # 12 bytes an entry, two digits a byte
  if(digits EQUAL 0 OR NOT leftover EQUAL 0)
    message(FATAL_ERROR "${in} is not a whole table of 12-byte entries")
  endif()
  string(REGEX REPLACE "(..)(..)(..)(..)" "fromBits(0x\\4\\3\\2\\1)," words "${hex}")
  string(REGEX REPLACE "([^,]*,)([^,]*,)([^,]*,)" "{\\1 \\2 \\3},\n" entries "${words}")
  file(CONFIGURE OUTPUT ${out} CONTENT "${entries}" @ONLY)
endfunction()
