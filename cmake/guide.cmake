# The guide to playing, docs/how-to-play.md, in the forms the game ships, made at build
# time by cmark-gfm through guide_forms.cmake: guide_fill(TEMPLATE OUT) writes OUT as
# TEMPLATE with each of its marker lines replaced by its form. cmark-gfm is optional:
# without it, KNOTWERRY_GUIDE_FORMS is OFF, the platform leaves those forms out, and
# guide_fill only drops the marker lines.
find_program(CMARK_GFM cmark-gfm NO_CMAKE_FIND_ROOT_PATH)  # a program of this machine
set(KNOTWERRY_GUIDE ${PROJECT_SOURCE_DIR}/docs/how-to-play.md)
if(CMARK_GFM)
  set(KNOTWERRY_GUIDE_FORMS ON)
else()
  set(KNOTWERRY_GUIDE_FORMS OFF)
  set(CMARK_GFM "")
  if(EMSCRIPTEN)
    set(left_out "the page has no How to play, which it makes")
  elseif(WIN32)
    set(left_out "the zip and the installer hold no how-to-play.txt, which it makes")
  else()
    set(left_out "no man page and no AppStream metainfo, nor their tests, as it makes them")
  endif()
  message(STATUS "cmark-gfm is not installed: ${left_out} from the guide to playing")
endif()

function(guide_fill template out)
  get_filename_component(name ${out} NAME)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DCMARK_GFM=${CMARK_GFM} -DGUIDE=${KNOTWERRY_GUIDE}
            -DTEMPLATE=${template} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/guide_forms.cmake
    DEPENDS ${KNOTWERRY_GUIDE} ${template} ${PROJECT_SOURCE_DIR}/cmake/guide_forms.cmake
    COMMENT "Writing ${name} with the guide to playing"
    VERBATIM)
endfunction()
