# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes k72_VERSION_ARCH.deb, installed
# under /usr. The shared libraries K72 and its sound module need (Qt 6, SDL2,
# SDL2_mixer, FluidSynth, zint, xcb, …) are found by dpkg-shlibdeps; what the program
# loads by name or path is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME k72)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "K72 developers")
set(K72_PACKAGE_CONTACT "K72 developers <k72-maintainers@users.noreply.github.com>"
  CACHE STRING "The package's maintainer field")
set(CPACK_PACKAGE_CONTACT ${K72_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of a Japanese route bus fare display")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "K72 shows the fare display (運賃表示器) at the front of a Japanese route bus\n"
  "in a window and its operation panel in another: set a route, step through\n"
  "its stops and watch the fare cells, the ticket numbers and the scrolling\n"
  "stop name, hear the step sounds and preview the printed ticket. Operators,\n"
  "data makers and trainers use it to try route data before it goes onto a bus.\n"
  "The hy3 tool packs, dumps and checks the route fare files.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time by name or path: the typefaces that stand in for the
# Windows ones (fontconfig finds them), the MIDI soundfont, the dictionaries
# and voice data of the speech engines and the Open JTalk program it runs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fontconfig, fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont, qt6-translations-l10n, mecab-ipadic-utf8, espeak-ng-data, open-jtalk, open-jtalk-mecab-naist-jdic")
# "エクスプローラで開く" of the options hands a folder to the desktop through xdg-open;
# Qt's Wayland plugin lets K72 run natively where there is no X server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# Stripped as Debian's own packages are: without the compilers' .comment sections.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/K72PackageStrip.cmake)
include(CPack)
