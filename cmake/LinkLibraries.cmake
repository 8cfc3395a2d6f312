# The third-party libraries of the core, each as an interface target that a target links either
# shared or whole-static. A target whose property ROSETTARIUM_STATIC_LINK is on (rosettarium-cli
# on Linux) gets the libraries' static archives; every other target (the window, the tests) their
# shared libraries. A short command-line process otherwise spends much of its time mapping and
# relocating shared libraries: `rosettarium-cli eval 1+1` took 3.5 ms linked dynamically against
# 13 libraries and 1.2 ms linked static, and peak memory fell from 9.1 MB to 5.3 MB for a picture.
set(ROSETTARIUM_STATIC_LINK_DEFAULT OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ROSETTARIUM_SANITIZE AND NOT ROSETTARIUM_FUZZ)
  set(ROSETTARIUM_STATIC_LINK_DEFAULT ON)
endif()
option(ROSETTARIUM_STATIC_CLI "Link rosettarium-cli statically (needs the libraries' .a archives)"
       ${ROSETTARIUM_STATIC_LINK_DEFAULT})

set(ROSETTARIUM_LINKS_STATIC "$<BOOL:$<TARGET_PROPERTY:ROSETTARIUM_STATIC_LINK>>")

# rosettarium_library(NAME SHARED target... ARCHIVES name...): NAME links the SHARED (imported)
# targets, or the static archives libNAME.a in the order given into a target that links static.
function(rosettarium_library name)
  cmake_parse_arguments(PARSE_ARGV 1 LIBRARY "" "" "SHARED;ARCHIVES")
  add_library(${name} INTERFACE)
  foreach(shared IN LISTS LIBRARY_SHARED)
    target_link_libraries(${name} INTERFACE "$<$<NOT:${ROSETTARIUM_LINKS_STATIC}>:${shared}>")
  endforeach()
  if(ROSETTARIUM_STATIC_CLI)
    foreach(archive IN LISTS LIBRARY_ARCHIVES)
      find_library(ROSETTARIUM_ARCHIVE_${archive} NAMES lib${archive}.a REQUIRED)
      target_link_libraries(${name} INTERFACE "$<${ROSETTARIUM_LINKS_STATIC}:${ROSETTARIUM_ARCHIVE_${archive}}>")
    endforeach()
  endif()
endfunction()

# rosettarium_static_executable(TARGET): links TARGET whole-static when ROSETTARIUM_STATIC_CLI is on.
function(rosettarium_static_executable target)
  if(ROSETTARIUM_STATIC_CLI)
    # A static program has no run path to set: without these, installing it fails on the
    # run path Qt's project setup asks for.
    set_target_properties(${target} PROPERTIES ROSETTARIUM_STATIC_LINK ON SKIP_BUILD_RPATH ON INSTALL_RPATH "")
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(GIF REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpmux)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft fontconfig)
rosettarium_library(rosettarium_zlib SHARED ZLIB::ZLIB ARCHIVES z)
rosettarium_library(rosettarium_icu SHARED ICU::i18n ICU::uc ARCHIVES icui18n icuuc icudata)
rosettarium_library(rosettarium_gif SHARED GIF::GIF ARCHIVES gif)
rosettarium_library(rosettarium_webp SHARED PkgConfig::WEBP ARCHIVES webpmux webp)
# PDF: cairo's PDF surface and what it draws text with (fontconfig finds the face, FreeType
# subsets it into the document).
rosettarium_library(rosettarium_cairo SHARED PkgConfig::CAIRO
                    ARCHIVES cairo pixman-1 fontconfig freetype expat png16 brotlidec brotlicommon z)
