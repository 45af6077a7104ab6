# The layers' include check (cmake/PellaroLayers.cmake) on small trees of its own: for each case a
# project of three modules is written below WORK and configured; the configuration must stop with
# the case's message, or go through when the case has none.
#   cmake -DLAYERS=<cmake/PellaroLayers.cmake> -DWORK=<folder> -P include_check.cmake
#
# The modules: `high`, `low` (links high only where a case says so) and `inner`, the folder
# src/low/inner inside low's folder, which low does not link.
cmake_minimum_required(VERSION 3.25)

# name | include written into src/low/low.cpp | does low link high | message expected ("" = none)
set(_cases
  "unlinked|high/high.h|NO|src/low/low.cpp: \"high/high.h\" is a header of high, which low does not link"
  "linked|high/high.h|YES|"
  "relative path|../high/high.h|NO|src/low/low.cpp: \"../high/high.h\" is a header of high, which low does not link"
  "inner folder's own module|low/inner/inner.h|YES|src/low/low.cpp: \"low/inner/inner.h\" is a header of inner, which low does not link"
  "own header|low/low.h|NO|"
  "not ours|vector.h|NO|")

set(_failures "")
foreach(_case ${_cases})
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _include)
  list(GET _fields 2 _links)
  list(LENGTH _fields _n)
  set(_expect "")
  if(_n GREATER 3)
    list(GET _fields 3 _expect)
  endif()
  string(MAKE_C_IDENTIFIER "${_name}" _dir)
  set(_root ${WORK}/${_dir})
  file(REMOVE_RECURSE ${_root})
  file(WRITE ${_root}/src/high/high.h "#pragma once\n")
  file(WRITE ${_root}/src/low/low.h "#pragma once\n")
  file(WRITE ${_root}/src/low/low.cpp "#include \"low/low.h\"\n#include \"${_include}\"\n")
  file(WRITE ${_root}/src/low/inner/inner.h "#pragma once\n")
  set(_link "")
  if(_links)
    set(_link "target_link_libraries(low INTERFACE high)")
  endif()
  file(WRITE ${_root}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(include_check LANGUAGES NONE)
include(${LAYERS})
foreach(_m high low low/inner)
  get_filename_component(_t \${_m} NAME)
  add_library(\${_t} INTERFACE)
  pellaro_module(\${_t} src/\${_m})
endforeach()
${_link}
pellaro_finish_layers()
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_root} -B ${_root}/build
                  RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  string(REGEX REPLACE "[ \n]+" " " _said "${_out}${_err}")
  if(_expect STREQUAL "")
    if(NOT _status EQUAL 0)
      list(APPEND _failures "${_name}: the configuration stopped: ${_said}")
    endif()
  else()
    string(FIND "${_said}" "${_expect}" _at)
    if(_status EQUAL 0 OR _at EQUAL -1)
      list(APPEND _failures "${_name}: expected \"${_expect}\", got status ${_status}: ${_said}")
    endif()
  endif()
endforeach()

# The view of a module that links high holds high's folder, and low's own view leaves inner out.
set(_view ${WORK}/linked/build/include/low)
if(NOT EXISTS ${_view}/high/high.h OR NOT EXISTS ${_view}/low/low.h OR EXISTS ${_view}/low/inner)
  list(APPEND _failures "linked: low's include view is not high plus low without inner")
endif()

if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "include check cases failed:\n  ${_text}")
endif()
message(STATUS "include check: every case as expected")
