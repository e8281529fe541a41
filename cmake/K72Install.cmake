# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts K72: the Debian layout under the prefix (CPack's
# package uses /usr; a plain install the usual /usr/local unless --prefix says).
#   bin/K72, bin/hy3
#   lib/ARCH/k72/libk72_sound.so  the sound module, which K72 loads at its first sound
#   share/k72/samples/          the sample route, its sounds and ticket plug-ins, the sample feed
#   share/k72/                  the speech data (data/ of the source tree), when present
#   share/applications/ID.desktop, share/metainfo/ID.metainfo.xml   the menu entry, the software centres' entry
#   share/man/man1/, share/man/ja/man1/   the manual pages of K72 and hy3
#   share/icons/hicolor/NxN/apps/k72.png, share/icons/hicolor/scalable/apps/k72.svg
#   share/doc/k72/              README, copyright, changelog, the guides and manuals under docs/
# At run time an executable in PREFIX/bin beside PREFIX/share/k72 knows it is
# installed (platform::installedDataFolder) and keeps its settings per user.
include(GNUInstallDirs)

set(K72_DATA_DIR ${CMAKE_INSTALL_DATADIR}/k72)

install(TARGETS K72 hy3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A private folder, not the system's library path (so the package runs no
# ldconfig for it), in the multiarch folder where there is one: K72 finds it
# through its run path, relative to its own folder.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(K72_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/k72)
else()
  set(K72_MODULE_DIR lib/k72)
endif()
file(RELATIVE_PATH k72_bin_to_module /${CMAKE_INSTALL_BINDIR} /${K72_MODULE_DIR})
# One run path for both trees: the private folder when installed, K72's own
# folder in the build tree, where the module lies beside it. (A run path that
# the install rewrites gets an empty entry in the build tree, which the dynamic
# linker takes for the current folder.)
set_target_properties(K72 PROPERTIES BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN/${k72_bin_to_module};$ORIGIN")
install(TARGETS k72_sound LIBRARY DESTINATION ${K72_MODULE_DIR})

install(FILES samples/1.csv samples/1.hy3 samples/1tp.csv samples/README.md DESTINATION ${K72_DATA_DIR}/samples)
install(DIRECTORY samples/plugins samples/sounds DESTINATION ${K72_DATA_DIR}/samples
  FILES_MATCHING PATTERN "*.4SP" PATTERN "*.wav" PATTERN "*.mid")
# The sample feed of hy3 gtfs.
install(DIRECTORY samples/gtfs DESTINATION ${K72_DATA_DIR}/samples FILES_MATCHING PATTERN "*.txt")
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/data)
  install(DIRECTORY data/ DESTINATION ${K72_DATA_DIR})
endif()

# The application's id names its desktop entry and its AppStream entry, which
# software centres and desktops match by it; the id and the pictures' address
# follow where the project is published. AppStream asks for an id in lower case.
set(K72_APP_ID "io.github.k72_maintainers.k72" CACHE STRING "The desktop entry's and AppStream's id")
if(K72_APP_ID STREQUAL "io.github.k72_maintainers.K72")  # the earlier default, kept by a build folder
  set(K72_APP_ID "io.github.k72_maintainers.k72" CACHE STRING "The desktop entry's and AppStream's id" FORCE)
endif()
set(K72_SCREENSHOT_URL "https://raw.githubusercontent.com/k72-maintainers/k72/main/docs/images"
  CACHE STRING "Where the pictures of docs/images are published, for AppStream's screenshots")

# The desktop entry names the samples folder by its absolute path, which is
# known only when installing (`cmake --install --prefix`, CPack's /usr).
set(k72_desktop ${CMAKE_BINARY_DIR}/${K72_APP_ID}.desktop)
install(CODE "
  set(K72_SAMPLES_DIR \"\${CMAKE_INSTALL_PREFIX}/${K72_DATA_DIR}/samples\")
  configure_file(\"${CMAKE_SOURCE_DIR}/resources/k72.desktop.in\" \"${k72_desktop}\" @ONLY)")
install(FILES ${k72_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(resources/k72.metainfo.xml.in ${CMAKE_BINARY_DIR}/${K72_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${K72_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES resources/icons/k72.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
file(GLOB k72_icon_sizes CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources/icons/hicolor
  ${CMAKE_SOURCE_DIR}/resources/icons/hicolor/*x*)
foreach(size ${k72_icon_sizes})
  install(FILES resources/icons/hicolor/${size}/k72.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Compressed as Debian keeps them, without name or time stamp so that every
# build gives the same bytes; made when configuring, so that an install after
# building only the programs has them too.
function(k72_gzip source output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  get_filename_component(folder ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The manual pages, in English and in Japanese.
foreach(page K72.1 hy3.1)
  k72_gzip(resources/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  k72_gzip(resources/man/ja/${page} ${CMAKE_BINARY_DIR}/man/ja/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/man/ja/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
endforeach()

# What lintian is to accept: the sample announcement file in code page 932.
install(FILES resources/k72.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME k72)

# The README links into docs/: the documents and their pictures go beside it as they stand in the tree.
k72_gzip(resources/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES README.md resources/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/k72)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/k72/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
