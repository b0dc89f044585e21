# The web game: citybus.js, citybus.wasm and citybus.data (every file of content/ and the two
# fonts, under /share/citybus as the installed game has them), with the page from web/site, all
# in build-web/site.
set(site ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${site})
foreach(font DejaVuSans DejaVuSans-Bold)
  find_file(CITYBUS_FONT_${font} ${font}.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endforeach()
set(web_fonts ${CMAKE_BINARY_DIR}/web-fonts)
file(MAKE_DIRECTORY ${web_fonts})
file(COPY ${CITYBUS_FONT_DejaVuSans} ${CITYBUS_FONT_DejaVuSans-Bold} DESTINATION ${web_fonts})
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)

# SDL2's audio and its callbacks call these JavaScript helpers of emscripten's (from a file: the
# link script would keep a '$' escaped).
file(WRITE ${CMAKE_BINARY_DIR}/sdl-js-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(citybus PROPERTIES OUTPUT_NAME citybus SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(citybus PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV,UTF8ToString,ccall]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-js-helpers.json
  -sEXPORTED_FUNCTIONS=[_main] -lidbfs.js -lhtml5.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/share/citybus/content"
  "SHELL:--preload-file ${web_fonts}@/share/citybus/fonts"
  --exclude-file=*.md)
set_property(TARGET citybus APPEND PROPERTY LINK_DEPENDS ${web_content})
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/site/*)
add_custom_command(TARGET citybus POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${site}
  COMMENT "web: the page beside the game")
