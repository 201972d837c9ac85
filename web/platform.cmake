# The platform library of the browser build, included by platform/CMakeLists.txt
# under emscripten. The same sources as the native build, with the browser host
# in place of the desktop window and without the PNG and GIF writers: the page
# takes its screenshots from the canvas, and scripts do not run in the browser.
set(SORGENTI_MAKE_FONTS "" CACHE FILEPATH "make_fonts built for the build machine")
set(SORGENTI_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the PSF console fonts")
if(NOT SORGENTI_MAKE_FONTS)
  message(FATAL_ERROR "The browser build needs -DSORGENTI_MAKE_FONTS=<native make_fonts> (web/build)")
endif()

set(fonts_cpp ${CMAKE_CURRENT_BINARY_DIR}/fonts_data.cpp)
add_custom_command(
  OUTPUT ${fonts_cpp}
  COMMAND ${SORGENTI_MAKE_FONTS} ${SORGENTI_CONSOLE_FONTS} ${fonts_cpp}
  DEPENDS ${SORGENTI_MAKE_FONTS}
  COMMENT "Generating the code page 437 fonts")

file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
list(REMOVE_ITEM platform_sources ${CMAKE_CURRENT_SOURCE_DIR}/png_writer.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/gif_recorder.cpp)
add_library(platform STATIC ${platform_sources} ${fonts_cpp})
target_include_directories(platform PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(platform PRIVATE SORGENTI_HAVE_WEB=1)
# One module for every browser with 128-bit SIMD: the present's row conversion
# uses it.
target_compile_options(platform PRIVATE -msimd128)
target_link_libraries(platform PRIVATE sorgenti_warnings)
