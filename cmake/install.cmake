# What `cmake --install` puts on a desktop besides the game itself: the launcher entry
# and the icon, painted at build time from the game's own art.
# Include after the stackwell target is defined.
include(GNUInstallDirs)

add_executable(make_icon data/make_icon.cpp)
target_link_libraries(make_icon PRIVATE stackwell_sdl)
target_compile_features(make_icon PRIVATE cxx_std_20)

set(STACKWELL_ICON ${CMAKE_CURRENT_BINARY_DIR}/stackwell.png)
add_custom_command(OUTPUT ${STACKWELL_ICON}
  COMMAND make_icon ${STACKWELL_ICON} 256
  DEPENDS make_icon
  COMMENT "Painting the launcher icon")
add_custom_target(stackwell_icon ALL DEPENDS ${STACKWELL_ICON})

install(FILES data/stackwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${STACKWELL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
