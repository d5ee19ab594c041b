# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package): `cpack -G DEB` in the build directory. Its dependencies are
# read from the binaries by dpkg-shlibdeps, so they follow whatever the build linked.
set(QUOKKA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUOKKA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUOKKA_PACKAGING_OUT})

# A native package (no Debian revision): its changelog is changelog.gz. Debian wants the man page and
# the changelog compressed with gzip -n (no time stamp in the file).
set(VERSION ${PROJECT_VERSION})
configure_file(${QUOKKA_PACKAGING_DIR}/quokka.1 ${QUOKKA_PACKAGING_OUT}/quokka.1 @ONLY)
configure_file(${QUOKKA_PACKAGING_DIR}/changelog.in ${QUOKKA_PACKAGING_OUT}/changelog @ONLY)
configure_file(${QUOKKA_PACKAGING_DIR}/quokka.metainfo.xml ${QUOKKA_PACKAGING_OUT}/net.quokka.Quokka.metainfo.xml @ONLY)
foreach(name quokka.1 changelog)
  add_custom_command(OUTPUT ${QUOKKA_PACKAGING_OUT}/${name}.gz
    COMMAND gzip -9 -n -c ${QUOKKA_PACKAGING_OUT}/${name} > ${QUOKKA_PACKAGING_OUT}/${name}.gz
    DEPENDS ${QUOKKA_PACKAGING_OUT}/${name})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${QUOKKA_PACKAGING_OUT}/quokka.1.gz ${QUOKKA_PACKAGING_OUT}/changelog.gz)

install(FILES ${QUOKKA_PACKAGING_OUT}/quokka.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUOKKA_PACKAGING_OUT}/net.quokka.Quokka.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUOKKA_PACKAGING_DIR}/copyright ${CMAKE_SOURCE_DIR}/resources/LICENSES.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${QUOKKA_PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quokka)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quokka client developers <maintainers@quokka.example.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the Quokka amateur-radio voice network")
set(CPACK_PACKAGE_DESCRIPTION "Logs a licensed operator in to a Quokka voice server, joins a room,
plays whoever talks there and transmits with push-to-talk (button, key,
VOX or a serial line). Around the voice link: who is talking, a
transmission log, a monitor of all rooms, callsign alarms, an SQLite
logbook with ADIF export and eQSL and QRZ upload, the Corvane spot
cluster and APRS-IS messaging.")
# The prefix the program was built for: it looks for its data in <prefix>/share/quokka.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is loaded at run time, which dpkg-shlibdeps cannot see: the desktop's credential store
# behind QtKeychain, and ALSA's route to a desktop sound server. (Qt's X11 platform plugin and its
# TLS backend come with libqt6gui6 and libqt6network6, which the binary links.)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, libasound2-plugins")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quokka.example.net/")
# Only the client: the test network and the tests stay in the build tree.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
