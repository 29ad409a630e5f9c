# The desktop install (`cmake --install BUILD --prefix P`) and its Debian package (`cpack -G DEB`):
# P/bin/torque-trails finds its content in P/share/torque-trails (core/Content), and the menu entry,
# icons and AppStream metainfo go where desktops and software centres look for them. The paths are
# fixed rather than GNUInstallDirs' so that they stay where the executable looks.
set(TT_APP_ID com.torquetrails.offroad)
set(TT_RELEASE_DATE 2027-01-03)
set(TT_DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/app/desktop)
set(TT_ICON_SIZES 48 64 128 256 512)

install(TARGETS torque-trails RUNTIME DESTINATION bin)
install(DIRECTORY content/ DESTINATION share/torque-trails)
install(FILES ${TT_DESKTOP_DIR}/${TT_APP_ID}.desktop DESTINATION share/applications)
configure_file(${TT_DESKTOP_DIR}/${TT_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${TT_APP_ID}.metainfo.xml
  @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${TT_ICON_SIZES})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/icons/torque-trails-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TT_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME torque-trails)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Torque Trails developers")
set(CPACK_PACKAGE_CONTACT "The Torque Trails developers <maintainers@torquetrails.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view off-road driving game")
set(CPACK_PACKAGE_DESCRIPTION "Drive ten vehicles over forest, cave, ice and desert tracks: \
collect gold, buy upgrades in the garage and beat your best times. Plays with the keyboard, \
a game controller or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://torquetrails.example/)
# The libraries (SDL2, SDL2_ttf, SDL2_image, OpenAL, SQLite, Box2D, the C++ library) come from
# dpkg-shlibdeps with the versions this build needs; the font is read by path, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
