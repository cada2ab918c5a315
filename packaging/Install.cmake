# Installing (cmake --install BUILD --prefix P) and the Debian package (cpack -G DEB).
#
#   bin/                         rv318-configurator, rv318, Ethernet_Update
#   share/rv318-configurator/LANGUAGE/   the shipped language files and flags
#   share/applications/, share/icons/hicolor/, share/metainfo/   the desktop entry
#   share/man/man1/              rv318.1.gz, rv318-configurator.1.gz
#   share/doc/rv318-configurator/   copyright, changelog.gz (CHANGELOG.md), changelog.Debian.gz
#
# The installed configurator keeps its data in the per-user data folder; LANGUAGE here is where
# it finds the languages it brings.

set(RV318_APP_ID com.tarvik.RV318Configurator)
set(RV318_DATA_DIR ${CMAKE_INSTALL_DATADIR}/rv318-configurator)
set(RV318_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rv318-configurator)
set(RV318_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(TARGETS rv318-configurator rv318 Ethernet_Update RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB RV318_SHIPPED_LANGUAGES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/lang/*.lng ${CMAKE_CURRENT_SOURCE_DIR}/lang/*.bmp)
if(RV318_SHIPPED_LANGUAGES)
  install(FILES ${RV318_SHIPPED_LANGUAGES} DESTINATION ${RV318_DATA_DIR}/LANGUAGE)
endif()

install(FILES ${RV318_PACKAGING_DIR}/${RV318_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${RV318_PACKAGING_DIR}/${RV318_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/${RV318_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${RV318_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${RV318_PACKAGING_DIR}/icons/${RV318_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${RV318_PACKAGING_DIR}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${RV318_APP_ID}.png)
endforeach()

# Manual pages and changelogs go in compressed (gzip -9n: no name, no time stamp, so two builds
# give the same bytes); each entry is a file of the build folder and the folder it goes to.
find_program(RV318_GZIP gzip)
set(RV318_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${RV318_PACKAGING_DIR}/rv318.1.in ${RV318_GEN_DIR}/rv318.1 @ONLY)
configure_file(${RV318_PACKAGING_DIR}/rv318-configurator.1.in ${RV318_GEN_DIR}/rv318-configurator.1 @ONLY)
# Debian wants the day in RFC 2822 form: noon UTC of the release day.
execute_process(COMMAND date -u -R -d "${RV318_RELEASE_DATE} 12:00" OUTPUT_VARIABLE RV318_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rv318_date_status ERROR_QUIET)
if(NOT rv318_date_status EQUAL 0)
  set(RV318_RELEASE_DATE_RFC2822 "${RV318_RELEASE_DATE}")
endif()
configure_file(${RV318_PACKAGING_DIR}/changelog.Debian.in ${RV318_GEN_DIR}/changelog.Debian @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md ${RV318_GEN_DIR}/changelog COPYONLY)
set(rv318_gz_outputs)
foreach(entry rv318.1:${CMAKE_INSTALL_MANDIR}/man1 rv318-configurator.1:${CMAKE_INSTALL_MANDIR}/man1
              changelog.Debian:${RV318_DOC_DIR} changelog:${RV318_DOC_DIR})
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 destination)
  if(RV318_GZIP)
    add_custom_command(OUTPUT ${RV318_GEN_DIR}/${name}.gz
                       COMMAND ${RV318_GZIP} -9nkf ${RV318_GEN_DIR}/${name}
                       DEPENDS ${RV318_GEN_DIR}/${name} VERBATIM)
    list(APPEND rv318_gz_outputs ${RV318_GEN_DIR}/${name}.gz)
    install(FILES ${RV318_GEN_DIR}/${name}.gz DESTINATION ${destination})
  else()
    install(FILES ${RV318_GEN_DIR}/${name} DESTINATION ${destination})
  endif()
endforeach()
if(rv318_gz_outputs)
  add_custom_target(rv318_packaging_files ALL DEPENDS ${rv318_gz_outputs})
endif()
install(FILES ${RV318_PACKAGING_DIR}/copyright DESTINATION ${RV318_DOC_DIR})

# cpack -G DEB from the build folder.
set(CPACK_PACKAGE_NAME rv318-configurator)
set(CPACK_PACKAGE_VENDOR "The RV318-K205 Configurator developers")
set(RV318_PACKAGE_CONTACT "The RV318-K205 Configurator developers <rv318-configurator@example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${RV318_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the RV318-K205 DMX / BACnet gateway")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${RV318_PACKAGING_DIR}/description.txt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
