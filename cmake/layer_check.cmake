# Refuses an include that runs up a layer (see layers.cmake), or out of the sources into
# tests/ or bench/: every quoted include naming a folder must name the file's own folder
# or one it may use, and so must one in angle brackets that names a folder of the tree.
# Files in a layer's subfolders count as the layer's.
# Run as: cmake -DROOT=<source folder> -P layer_check.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(tree ${ZRX_LAYERS} ${ZRX_PROGRAMS} tests bench fuzz)
set(faults "")
foreach(room ${ZRX_LAYERS} ${ZRX_PROGRAMS})
  list(FIND ZRX_LAYERS ${room} rank)
  if(rank EQUAL -1)
    set(allowed ${ZRX_LAYERS} ${room})
  else()
    math(EXPR count "${rank} + 1")
    list(SUBLIST ZRX_LAYERS 0 ${count} allowed)
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${room}/*.h ${ROOT}/${room}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">/]*)/.*$" "\\1" folder "${line}")
      list(FIND allowed "${folder}" ok)
      list(FIND tree "${folder}" ours)
      if(line MATCHES "<" AND ours EQUAL -1)
        set(ok 0)  # a system header
      endif()
      if(ok EQUAL -1)
        string(REGEX REPLACE "^[^\"<]*([\"<][^\">]*[\">]).*$" "\\1" name "${line}")
        list(JOIN allowed " " may)
        list(APPEND faults "${file} includes ${name}, but ${room} may use only: ${may}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "An include runs up a layer:\n  ${text}")
endif()
