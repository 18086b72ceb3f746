# The Debian package, made by CPack's DEB generator from the same install
# rules as `cmake --install` (see cmake/Install.cmake), with the command in
# /usr/games. scripts/package configures, builds and runs it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kavrel developers")
set(CPACK_PACKAGE_CONTACT "The Kavrel developers <developers@kavrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade shooter: shoot down the drifting targets")
# Lines of at most 80 characters, as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kavrel is a small arcade shooter. Steer the launcher along the bottom of"
  "the window with the arrow keys or the mouse and fire one shot at a time at"
  "the eleven targets drifting below the score. Clear all eleven to reach the"
  "next stage, where they come back faster and worth more. After the eighth"
  "stage, save your final score to the ten-place high-score table.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the program links; the PulseAudio
# client (opened when sound is first wanted), SDL (opened for the game
# controllers after the first frame), Qt's Wayland platform and the game's
# fonts are loaded at run time, out of its sight.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0, libsdl2-2.0-0, qt6-wayland, fonts-liberation")
include(CPack)
