# cmake -DDOCS=DIR -P pictures_fit.cmake: fails unless every PNG picture in DIR fits a
# screen, at most 1000 pixels tall and 1280 wide, so that it shows at full size, one of
# its pixels to one of the screen's, where its thin gaps and single points can be seen.
file(GLOB pictures ${DOCS}/*.png)
if(NOT pictures)
  message(FATAL_ERROR "no pictures in ${DOCS}")
endif()
foreach(picture IN LISTS pictures)
  # A PNG's IHDR: width and height as 32-bit big-endian numbers, from byte 16.
  file(READ ${picture} size OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${size}" 0 8 width)
  string(SUBSTRING "${size}" 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(width GREATER 1280 OR height GREATER 1000)
    message(SEND_ERROR "${picture} is ${width} x ${height}: over 1280 x 1000")
  endif()
  message(STATUS "${picture}: ${width} x ${height}")
endforeach()
