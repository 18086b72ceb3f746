# `cmake --install build --prefix DIR` lays the game out as a folder of its
# own, DIR/lib/kavrel: the program looks beside itself for its sounds and its
# high-score table. DIR/bin/kavrel (DIR/games/kavrel in the Debian package)
# points into it, and the desktop finds the game by its desktop entry, icons
# and AppStream metainfo, all under one id. Whatever else the program needs
# beside itself joins the list KAVREL_BESIDE_PROGRAM.
set(KAVREL_GAME_DIR lib/kavrel)
set(KAVREL_INSTALL_BINDIR bin CACHE STRING "Where the command kavrel goes, relative to the prefix (games for Debian)")

install(TARGETS kavrel RUNTIME DESTINATION ${KAVREL_GAME_DIR})
install(FILES ${KAVREL_BESIDE_PROGRAM} DESTINATION ${KAVREL_GAME_DIR})

# The command, a link relative to its folder so the tree can move with its
# prefix.
file(RELATIVE_PATH kavrel_link_target /prefix/${KAVREL_INSTALL_BINDIR} /prefix/${KAVREL_GAME_DIR}/kavrel)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/install-bin)
file(CREATE_LINK ${kavrel_link_target} ${CMAKE_CURRENT_BINARY_DIR}/install-bin/kavrel SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install-bin/kavrel DESTINATION ${KAVREL_INSTALL_BINDIR})

# The manual page and the documents a Debian system keeps for each package,
# compressed as Debian wants them: the same bytes from every build.
foreach(document kavrel.6 changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${document})
  execute_process(COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${document}
    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/${document}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kavrel.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION share/doc/kavrel)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME kavrel)

install(FILES ${PROJECT_SOURCE_DIR}/resources/kavrel-32.png
  DESTINATION share/icons/hicolor/32x32/apps RENAME ${KAVREL_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kavrel-256.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME ${KAVREL_APP_ID}.png)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KAVREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# What depends on the prefix or on what is there already is done at install
# time: the desktop entry starts the program by its installed path, and the
# high-score table is the player's, laid down only when there is none.
install(CODE "
  set(KAVREL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${KAVREL_INSTALL_BINDIR}/kavrel\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/${KAVREL_APP_ID}.desktop.in\"
    \"${CMAKE_CURRENT_BINARY_DIR}/${KAVREL_APP_ID}.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_CURRENT_BINARY_DIR}/${KAVREL_APP_ID}.desktop\"
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
  set(kavrel_scores \"\${CMAKE_INSTALL_PREFIX}/${KAVREL_GAME_DIR}/score.dat\")
  if(EXISTS \"\$ENV{DESTDIR}\${kavrel_scores}\")
    message(STATUS \"Keeping: \$ENV{DESTDIR}\${kavrel_scores}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${kavrel_scores}\")
  else()
    file(INSTALL \"${KAVREL_STARTER_SCORES}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${KAVREL_GAME_DIR}\")
  endif()
")
