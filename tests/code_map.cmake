# Every source file of the tree has its line in CODE-MAP, and every file the map names
# exists. The map gives a folder on a line of its own, then its files indented under it.
# Run as: cmake -DROOT=<source folder> -P code_map.cmake
cmake_minimum_required(VERSION 3.20)
# Brackets and semicolons in the descriptions would upset CMake's lists, and only the
# names matter here.
file(READ ${ROOT}/CODE-MAP text)
string(REGEX REPLACE "[][;]" " " text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(mapped "")
set(folder "")
foreach(line ${lines})
  if(line MATCHES "^([^ ]+/)$")
    set(folder ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  ([^ ]+\\.(h|cpp))( |$)")
    list(APPEND mapped ${folder}${CMAKE_MATCH_1})
  endif()
endforeach()

include(${ROOT}/cmake/layers.cmake)
set(globs "")
foreach(dir ${ZRX_LAYERS} ${ZRX_PROGRAMS} tests bench fuzz)
  list(APPEND globs ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${globs})
# The layer check's trees are its test data, not sources.
list(FILTER sources EXCLUDE REGEX "^tests/layer_check/")

set(faults "")
foreach(file ${sources})
  if(NOT file IN_LIST mapped)
    list(APPEND faults "no line for ${file}")
  endif()
endforeach()
foreach(file ${mapped})
  if(NOT EXISTS ${ROOT}/${file})
    list(APPEND faults "a line for ${file}, which does not exist")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "CODE-MAP is out of step with the tree:\n  ${text}")
endif()
