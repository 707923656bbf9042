# Runs crosstown headless with a script that takes screenshots, then checks that each
# named PNG was written and is a PNG of a real picture, not an empty file:
#   cmake -DCROSSTOWN=path -DSCRIPT=path -DDIR=path -DPNGS=a.png,b.png -P check_screenshot.cmake
string(REPLACE "," ";" PNGS "${PNGS}")
file(MAKE_DIRECTORY "${DIR}")
foreach(png ${PNGS})
  file(REMOVE "${DIR}/${png}")
endforeach()
execute_process(
  COMMAND "${CROSSTOWN}" --headless --save :memory: --script "${SCRIPT}" --screenshot "${DIR}/exit.png"
  WORKING_DIRECTORY "${DIR}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run ended with exit code ${code}")
endif()
foreach(png ${PNGS} exit.png)
  if(NOT EXISTS "${DIR}/${png}")
    message(FATAL_ERROR "${png} was not written")
  endif()
  file(READ "${DIR}/${png}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${png} is not a PNG")
  endif()
  file(SIZE "${DIR}/${png}" size)
  if(size LESS 20000)
    message(FATAL_ERROR "${png} holds only ${size} bytes: a blank picture")
  endif()
endforeach()
