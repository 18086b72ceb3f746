# `cmake --install build --prefix DIR` lays the game out as a folder of its
# own, DIR/lib/kavrel: the program looks beside itself for its sounds and its
# high-score table. DIR/bin/kavrel points into it, and the desktop finds the
# game by its desktop entry, icons and AppStream metainfo, all under one id.
set(KAVREL_APP_ID org.kavrel.Kavrel)
set(KAVREL_GAME_DIR lib/kavrel)

install(TARGETS kavrel RUNTIME DESTINATION ${KAVREL_GAME_DIR})
install(FILES ${KAVREL_BESIDE_PROGRAM} DESTINATION ${KAVREL_GAME_DIR})

# bin/kavrel, relative so the folder can move with its prefix.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/install-bin)
file(CREATE_LINK ../${KAVREL_GAME_DIR}/kavrel ${CMAKE_CURRENT_BINARY_DIR}/install-bin/kavrel SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install-bin/kavrel DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/resources/kavrel-32.png
  DESTINATION share/icons/hicolor/32x32/apps RENAME ${KAVREL_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kavrel-256.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME ${KAVREL_APP_ID}.png)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${KAVREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# What depends on the prefix or on what is there already is done at install
# time: the desktop entry starts the program by its installed path, and the
# high-score table is the player's, laid down only when there is none.
install(CODE "
  set(KAVREL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/bin/kavrel\")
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
