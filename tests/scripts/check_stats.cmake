# Runs the street for a fixed number of frames with a short script and checks the
# JSON report it writes at exit:
#   cmake -DCROSSTOWN=path -DSCRIPT=path -DREPORT=path -P check_stats.cmake
file(REMOVE "${REPORT}")
execute_process(
  COMMAND "${CROSSTOWN}" --headless --save :memory: --seed 7 --frames 30
          --script "${SCRIPT}" --stats "${REPORT}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run ended with exit code ${code}")
endif()
file(READ "${REPORT}" json)

function(expect_json want)
  string(JSON got ERROR_VARIABLE error GET "${json}" ${ARGN})
  if(error)
    message(FATAL_ERROR "report: ${ARGN}: ${error}")
  endif()
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "report: ${ARGN} is ${got}, expected ${want}")
  endif()
endfunction()

expect_json(30 frames)
expect_json(7 seed)
expect_json(0 scene)
expect_json(1.0 timescale)
expect_json(42 keys coinvalue)
expect_json(1 tags men)
expect_json(0 keys score)

string(JSON objects GET "${json}" objects)
if(objects LESS 5)
  message(FATAL_ERROR "report: only ${objects} live objects")
endif()
set(previous 0)
foreach(p p50 p90 p99 max)
  string(JSON ms GET "${json}" frame_ms ${p})
  if(ms LESS previous)
    message(FATAL_ERROR "report: frame_ms ${p} (${ms}) is below the one before (${previous})")
  endif()
  set(previous ${ms})
endforeach()
if(previous LESS_EQUAL 0)
  message(FATAL_ERROR "report: the slowest frame took no time (${previous} ms)")
endif()

# The view keeps one size over a run on one screen, whatever the character does.
foreach(side width height)
  string(JSON least GET "${json}" view ${side} 0)
  string(JSON most GET "${json}" view ${side} 1)
  if(NOT least STREQUAL most OR least LESS_EQUAL 0)
    message(FATAL_ERROR "report: the view's ${side} runs from ${least} to ${most}")
  endif()
endforeach()

# Start-up ends with the first frame drawn: headless, with nothing to draw, the first
# frame; with a screenshot asked for, once it is drawn, so its drawing is in the figures.
string(JSON drawing GET "${json}" startup_ms drawing)
string(JSON first GET "${json}" startup_ms first_frame)
if(NOT drawing EQUAL 0 OR first LESS_EQUAL 0)
  message(FATAL_ERROR "report: a run that draws nothing has start-up drawing ${drawing} ms, first frame ${first} ms")
endif()
execute_process(
  COMMAND "${CROSSTOWN}" --headless --save :memory: --seed 7 --frames 1
          --screenshot "${REPORT}.png" --stats "${REPORT}.drawn"
  RESULT_VARIABLE code)
file(READ "${REPORT}.drawn" drawn)
string(JSON drawing GET "${drawn}" startup_ms drawing)
string(JSON first GET "${drawn}" startup_ms first_frame)
if(NOT code EQUAL 0 OR drawing LESS_EQUAL 0 OR first LESS drawing)
  message(FATAL_ERROR "report: a screenshot's start-up drawing ${drawing} ms, first frame ${first} ms (exit ${code})")
endif()

# Draw calls are counted in the frames drawn: none in a run that draws nothing.
string(JSON calls ERROR_VARIABLE none GET "${json}" draw_calls)
if(NOT none)
  message(FATAL_ERROR "report: a run that draws nothing has draw calls ${calls}")
endif()
string(JSON calls GET "${drawn}" draw_calls max)
if(calls LESS 1)
  message(FATAL_ERROR "report: a screenshot's frame was drawn in ${calls} draw calls")
endif()
