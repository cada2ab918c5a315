cmake_minimum_required(VERSION 3.21)
# Installs the build into a fresh prefix and checks what a user gets: every installed file in its
# place, and the installed programs answering without a display. Run by CTest:
#   cmake -DBUILD_DIR=<build> -DPREFIX=<folder, emptied> -DSOURCE_DIR=<sources> -DVERSION=<1.000>
#         -DPROJECT_VERSION=<1.0> -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(id com.tarvik.RV318Configurator)
set(expected
    bin/rv318-configurator bin/rv318 bin/Ethernet_Update
    share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
    share/icons/hicolor/scalable/apps/${id}.svg
    share/doc/rv318-configurator/copyright)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
# The manual pages and changelogs, compressed where gzip is found.
foreach(f share/man/man1/rv318.1 share/man/man1/rv318-configurator.1 share/doc/rv318-configurator/changelog
          share/doc/rv318-configurator/changelog.Debian)
  if(EXISTS "${PREFIX}/${f}.gz")
    list(APPEND expected ${f}.gz)
  else()
    list(APPEND expected ${f})
  endif()
endforeach()
# Every shipped language file and flag, and nothing else of lang/.
file(GLOB shipped RELATIVE "${SOURCE_DIR}/lang" "${SOURCE_DIR}/lang/*.lng" "${SOURCE_DIR}/lang/*.bmp")
foreach(f IN LISTS shipped)
  list(APPEND expected "share/rv318-configurator/LANGUAGE/${f}")
endforeach()

set(missing "")
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    list(APPEND missing "${f}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(LENGTH installed n_installed)
list(LENGTH expected n_expected)
if(NOT n_installed EQUAL n_expected)
  list(REMOVE_ITEM installed ${expected})
  message(FATAL_ERROR "installed beyond the list: ${installed}")
endif()

# The metadata names this version.
file(READ "${PREFIX}/share/metainfo/${id}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "the metadata names another release than ${PROJECT_VERSION}")
endif()

# The installed programs answer, without a display.
foreach(program rv318-configurator rv318)
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${PREFIX}/bin/${program}" --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${program} --version: status ${status}, \"${out}\" ${err}")
  endif()
endforeach()
