# The libraries of the browser build, from the prefix that scripts/web-deps fills
# (CAULDRON_WEB_PREFIX, on CMake's find root path).
if(NOT CAULDRON_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs CAULDRON_WEB_PREFIX: build it with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${CAULDRON_WEB_PREFIX})

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image's config asks for these even with its stb backend, which needs neither.
if(NOT TARGET JPEG::JPEG)
  add_library(JPEG::JPEG INTERFACE IMPORTED)
endif()
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)

# Debian's configs for the header-only libraries name /usr/include, whose C headers must not
# reach a wasm compile: scripts/web-deps links just their folders beside the wasm libraries.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CAULDRON_WEB_PREFIX}/headers)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CAULDRON_WEB_PREFIX}/headers)
