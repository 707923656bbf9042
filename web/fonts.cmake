# The page's fonts: DejaVu Sans and its bold cut down to the characters the game can draw
# (web/font_glyphs.py) by Debian's fonttools, a few dozen kB where the whole fonts weigh
# 1.4 MB. The outlines, their hinting and the kerning of the old 'kern' table stay as they
# are: the page's text renderer has no shaper and reads only those, so a label draws the
# same as with the whole font. The shaper's tables go.
#
#   crosstown_cut_fonts(DIR)   a target crosstown_cut_fonts making DIR/DejaVuSans.ttf and
#                              DIR/DejaVuSans-Bold.ttf from the whole fonts in
#                              CROSSTOWN_FONT_DIR

set(CROSSTOWN_FONT_DIR /usr/share/fonts/truetype/dejavu)
set(CROSSTOWN_FONTS_CMAKE "${CMAKE_CURRENT_LIST_FILE}")  # the cut is made again when its rule changes
find_program(CROSSTOWN_PYFTSUBSET pyftsubset)
find_package(Python3 COMPONENTS Interpreter)

function(crosstown_cut_fonts dir)
  if(NOT CROSSTOWN_PYFTSUBSET OR NOT Python3_FOUND)
    message(FATAL_ERROR "Cutting the page's fonts needs Debian's fonttools (pyftsubset) and python3: "
                        "run scripts/setup")
  endif()
  # Every source of the game: a label's text is written in one of them.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/ads/*.cpp ${CMAKE_SOURCE_DIR}/ads/*.h
    ${CMAKE_SOURCE_DIR}/enemies/*.cpp ${CMAKE_SOURCE_DIR}/enemies/*.h ${CMAKE_SOURCE_DIR}/flow/*.cpp ${CMAKE_SOURCE_DIR}/flow/*.h
    ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/player/*.cpp ${CMAKE_SOURCE_DIR}/player/*.h
    ${CMAKE_SOURCE_DIR}/scenes/*.cpp ${CMAKE_SOURCE_DIR}/scenes/*.h ${CMAKE_SOURCE_DIR}/screens/*.cpp ${CMAKE_SOURCE_DIR}/screens/*.h)
  set(glyphs "${dir}/glyphs.txt")
  add_custom_command(OUTPUT "${glyphs}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/web/font_glyphs.py" "${glyphs}" ${sources}
    DEPENDS "${CMAKE_SOURCE_DIR}/web/font_glyphs.py" ${sources}
    COMMENT "The characters the game draws")
  set(fonts)
  foreach(name DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT "${dir}/${name}.ttf"
      COMMAND ${CROSSTOWN_PYFTSUBSET} "${CROSSTOWN_FONT_DIR}/${name}.ttf" "--text-file=${glyphs}" --legacy-kern
              --drop-tables+=FFTM,GSUB,GPOS,GDEF "--output-file=${dir}/${name}.ttf"
      DEPENDS "${glyphs}" "${CROSSTOWN_FONT_DIR}/${name}.ttf" "${CROSSTOWN_FONTS_CMAKE}"
      COMMENT "${name} cut to the characters the game draws")
    list(APPEND fonts "${dir}/${name}.ttf")
  endforeach()
  add_custom_target(crosstown_cut_fonts DEPENDS ${fonts})
endfunction()
