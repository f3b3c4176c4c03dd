# The install layout of a Linux desktop program: the programs with their companion files (the help file,
# the compiler's player resources, language files) in one program folder, <prefix>/lib/zorbix, where each
# finds the others beside itself as in build/bin; links in <prefix>/bin for the programs users start; the
# desktop entry, the project type for the MIME database and the icons in <prefix>/share.
#
#   cmake --install build --prefix /usr/local        (DESTDIR= works as usual)

set(ZB_PROGRAM_DIR lib/zorbix)
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS Zorbix MurvelCmd pvq2zorb Tolvex Morravel RUNTIME DESTINATION ${ZB_PROGRAM_DIR})
install(FILES ${ZB_HELP_FILE} DESTINATION ${ZB_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/player/ DESTINATION ${ZB_PROGRAM_DIR}/Resources)
# The language files (built from resources/translations when lrelease is there); the editor offers a
# language only when its file lies beside it.
install(FILES ${CMAKE_BINARY_DIR}/bin/Zorbix.DE ${CMAKE_BINARY_DIR}/bin/Zorbix.FR DESTINATION ${ZB_PROGRAM_DIR} OPTIONAL)

# Relative links, so that the tree may be moved or packaged. The programs resolve their own path through
# the link, so they still find their companions in the program folder.
foreach(program Zorbix MurvelCmd pvq2zorb)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${program}\")
    file(CREATE_LINK \"../${ZB_PROGRAM_DIR}/${program}\" \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${program} -> ../${ZB_PROGRAM_DIR}/${program}\")")
endforeach()

install(FILES ${desktop_dir}/zorbix.desktop DESTINATION share/applications)
install(FILES ${desktop_dir}/zorbix-mime.xml DESTINATION share/mime/packages RENAME zorbix.xml)
install(FILES ${desktop_dir}/zorbix.svg DESTINATION share/icons/hicolor/scalable/apps)

# The fixed-size icons are drawn from the same picture at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pngs "")
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zorbix.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${desktop_dir}/zorbix.svg
      DEPENDS ${desktop_dir}/zorbix.svg
      COMMENT "Drawing the ${size} pixel icon")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(desktop_icons ALL DEPENDS ${icon_pngs})
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed (scripts/setup installs it)")
endif()
