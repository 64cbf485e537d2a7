# The layer check over two small trees: one whose includes all run down or stay in their
# folder, which passes, and one with an include up a layer (also from a subfolder and in
# angle brackets), into tests/ and into the other program, each of which it must name.
set(check ${CMAKE_CURRENT_LIST_DIR}/../../cmake/layer_check.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/lawful -P ${check}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lawful includes refused:\n${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/unlawful -P ${check}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "unlawful includes passed")
endif()
foreach(fault
    "pc/cell.h includes \"console/text_page.h\""
    "picture/ansi.cpp includes \"tests/support/temp_dir.h\""
    "appform/form.cpp includes \"viewer/view.h\""
    "console/keys.cpp includes \"door/telnet.h\""
    "sources/packs/zip.cpp includes <output/print.h>")
  string(FIND "${err}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not named: ${fault}\n${err}")
  endif()
endforeach()
foreach(lawful "\"pc/pc.h\"" "\"console/keys.h\"")
  string(FIND "${err}" "${lawful}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "lawful include named: ${lawful}\n${err}")
  endif()
endforeach()
