# The program's glyphs are made from four console fonts of Debian's
# console-setup-linux, and every golden picture of the tests and of docs/ was
# drawn with those of version 1.221. Another version may draw other glyphs: when
# the four files are not those of 1.221 (by their SHA-256), the configuration
# stops and names the version installed, rather than let the pictures differ
# silently.
# The fonts are also configure dependencies, so that a package upgrade between
# two builds runs this check again.
set(SORGENTI_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the PSF console fonts")
set(sorgenti_fonts_package console-setup-linux)
set(sorgenti_fonts_version 1.221)
set(sorgenti_fonts
    "FullGreek-VGA8.psf.gz:1474d772d719d68d647971b1248355548c6861aff9fea4bce2beda09d46e31b8"
    "Uni2-VGA8.psf.gz:347ceea6e515b5509b6f79c85d0b7ea4a0e13a4d2ffd500d999cfc0c6688039d"
    "FullGreek-VGA16.psf.gz:acf77d3a272b01f07d3ea17d736510fe0ed9c630899009f785d1688c65e923b7"
    "Uni2-VGA16.psf.gz:4ba3319ee6d5ee41b00fa17ff4abb559614bf887f28a95a7728ffd0eb28905f8")

find_program(SORGENTI_DPKG_QUERY dpkg-query)
set(sorgenti_found_version "")
if(SORGENTI_DPKG_QUERY)
  execute_process(COMMAND ${SORGENTI_DPKG_QUERY} -W -f=\${Version} ${sorgenti_fonts_package}
                  OUTPUT_VARIABLE sorgenti_found_version ERROR_QUIET)
endif()
if(sorgenti_found_version STREQUAL "")
  set(sorgenti_fonts_installed "${sorgenti_fonts_package} is not installed")
else()
  set(sorgenti_fonts_installed "installed: ${sorgenti_fonts_package} ${sorgenti_found_version}")
endif()

foreach(entry ${sorgenti_fonts})
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 expected)
  set(path ${SORGENTI_CONSOLE_FONTS}/${name})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The console font ${path} is missing (${sorgenti_fonts_installed}): "
                        "install ${sorgenti_fonts_package} ${sorgenti_fonts_version} "
                        "(apt-get install ${sorgenti_fonts_package}).")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(SHA256 ${path} found)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR
            "The console font ${path} is not the one of ${sorgenti_fonts_package} "
            "${sorgenti_fonts_version} (${sorgenti_fonts_installed}). Its glyphs may differ "
            "and every golden picture with them: build on Debian 12 with "
            "${sorgenti_fonts_package} ${sorgenti_fonts_version}, or point "
            "SORGENTI_CONSOLE_FONTS at that version's fonts.")
  endif()
endforeach()
if(NOT sorgenti_found_version STREQUAL "" AND NOT sorgenti_found_version STREQUAL sorgenti_fonts_version)
  message(STATUS "Console fonts: ${sorgenti_fonts_package} ${sorgenti_found_version} is installed, "
                 "not ${sorgenti_fonts_version}, but its four fonts are the same files")
endif()
