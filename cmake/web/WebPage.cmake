# The browser build of the game: index.html (from web/shell.html), index.js, index.wasm and
# index.data (the game's data, assets and fonts, loaded by the page before the game starts).
set(web_dir ${CMAKE_SOURCE_DIR}/web)
set_target_properties(cauldron PROPERTIES OUTPUT_NAME index SUFFIX .html)

# What emscripten's SDL2 port would have pulled in; through a file, since CMake mangles the
# dollar signs of a link flag.
set(web_library_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${web_library_funcs} "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# The fonts the game's text falls back to on Linux, packaged at the same paths.
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
              /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_preload
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/game/assets"
  "SHELL:--exclude-file *.md")
foreach(font IN LISTS web_fonts)
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()

target_link_options(cauldron PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain,ccall]
  -lidbfs.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/pre.js"
  ${web_preload})

# A change to the page, the content or a picture links the page again.
file(GLOB_RECURSE web_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/assets/*)
list(APPEND web_inputs ${web_dir}/shell.html ${web_dir}/pre.js ${web_fonts})
set_property(TARGET cauldron APPEND PROPERTY LINK_DEPENDS ${web_inputs})
