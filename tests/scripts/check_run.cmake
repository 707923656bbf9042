# Runs a command and checks how it ends:
#   cmake -DEXIT=N [-DSAYS=TEXT] -P check_run.cmake -- COMMAND ARGS...
# EXIT is the exit code the command must give; SAYS, if set, must appear in what it
# prints on standard error.
set(command "")
set(seen_separator OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(seen_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "check_run.cmake: no command after --")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
message("${out}${err}")
if(NOT code STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT}")
endif()
if(DEFINED SAYS)
  string(FIND "${err}" "${SAYS}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error does not say: ${SAYS}")
  endif()
endif()
