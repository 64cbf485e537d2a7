# The rule of which library may link which: a table of pairs and whether each is a fault.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layer_links.cmake)

set(cases
  "zrx_console zrx_pc ok"
  "zrx_output zrx_picture ok"
  "zrx_console PkgConfig::TINFO ok"
  "zyrnox_core zrx_output ok"
  "zrx_app_core zrx_door ok"
  "zrx_pc zrx_console fault"
  "zrx_picture zrx_picture ok"
  "zrx_picture zrx_sources fault"
  "zrx_door zrx_door ok"
  "zrx_sources zrx_output fault"
  "zrx_app_core zyrnox_core fault"
  "zrx_output zyrnox_core fault")
foreach(c ${cases})
  string(REPLACE " " ";" c "${c}")
  list(GET c 0 lib)
  list(GET c 1 linked)
  list(GET c 2 want)
  zrx_link_fault(fault ${lib} ${linked})
  if(fault AND want STREQUAL "ok")
    message(FATAL_ERROR "refused: ${lib} linking ${linked}: ${fault}")
  elseif(NOT fault AND want STREQUAL "fault")
    message(FATAL_ERROR "let through: ${lib} linking ${linked}")
  endif()
endforeach()
