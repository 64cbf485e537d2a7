# Install rules: both programs to bin, their manual pages to share/man/man1.
include(GNUInstallDirs)

foreach(program zyrnox zrx_app)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/man/zyrnox.1 ${PROJECT_SOURCE_DIR}/man/zrx_app.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
