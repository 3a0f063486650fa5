# The libraries of the browser build, from the prefix that scripts/web-deps fills
# (CAULDRON_WEB_PREFIX, on CMake's find root path).
if(NOT CAULDRON_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs CAULDRON_WEB_PREFIX: build it with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${CAULDRON_WEB_PREFIX})
# Emscripten's own sdl2-config.cmake (the download-at-build port) must not be the one found.
set(web_find PATHS ${CAULDRON_WEB_PREFIX}/lib/cmake NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

find_package(SDL2 CONFIG REQUIRED ${web_find})
# SDL2_image's config asks for these even with its stb backend, which needs neither.
if(NOT TARGET JPEG::JPEG)
  add_library(JPEG::JPEG INTERFACE IMPORTED)
endif()
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED ${web_find})
find_package(SDL2_ttf CONFIG REQUIRED ${web_find})
find_package(SDL2_mixer CONFIG REQUIRED ${web_find})

# Debian's configs for the header-only libraries name /usr/include, whose C headers must not
# reach a wasm compile: scripts/web-deps links just their folders beside the wasm libraries.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CAULDRON_WEB_PREFIX}/headers)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CAULDRON_WEB_PREFIX}/headers)

# The static builds export their targets as NAME::NAME-static only.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
