# Each folder's library links only libraries of the layers below it; a program's links
# any layer's, never the other program's (see layers.cmake). Libraries from outside the
# tree (tinfo, libarchive, libpng) are not layers and are not held.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# Sets `out` to the text of the fault when `lib` may not link `linked`, else to "".
function(zrx_link_fault out lib linked)
  set(${out} "" PARENT_SCOPE)
  list(FIND ZRX_LAYER_LIBRARIES ${lib} rank)
  list(FIND ZRX_LAYER_LIBRARIES ${linked} linked_rank)
  list(FIND ZRX_PROGRAM_LIBRARIES ${linked} linked_program)
  if(linked_program GREATER -1 AND NOT linked STREQUAL lib)
    set(${out} "${lib} links ${linked}, the library of a program" PARENT_SCOPE)
  elseif(rank GREATER -1 AND linked_rank GREATER_EQUAL rank AND NOT linked STREQUAL lib)
    set(${out} "${lib} links ${linked}, which is not a layer below it" PARENT_SCOPE)
  endif()
endfunction()

# Fails the configuration when a library of the tree links against the layers.
function(zrx_check_layer_links)
  set(faults "")
  foreach(lib ${ZRX_LAYER_LIBRARIES} ${ZRX_PROGRAM_LIBRARIES})
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(links ${lib} LINK_LIBRARIES)
    foreach(linked ${links})
      zrx_link_fault(fault ${lib} ${linked})
      if(fault)
        list(APPEND faults "${fault}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A library links against the layers:\n  ${text}")
  endif()
endfunction()
