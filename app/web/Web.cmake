# The browser page: the game as WebAssembly, its content and fonts packed beside it, on a page
# made for a phone held sideways (app/web/shell.html) and its saved progress kept in the
# browser's IndexedDB (app/web/storage.js).
set(TT_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/app/web)
set(TT_FONT_DIR /usr/share/fonts/truetype/dejavu)
set_target_properties(torque-trails PROPERTIES SUFFIX ".html")
# Content errors are exceptions the game catches; Emscripten turns catching off unless asked.
target_compile_options(engine PUBLIC -fexceptions)
target_link_options(torque-trails PRIVATE
  -fexceptions -lopenal -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  --shell-file ${TT_WEB_DIR}/shell.html --pre-js ${TT_WEB_DIR}/storage.js
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${TT_FONT_DIR}/DejaVuSans.ttf@${TT_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${TT_FONT_DIR}/DejaVuSans-Bold.ttf@${TT_FONT_DIR}/DejaVuSans-Bold.ttf")
# The package is made at link time, so a changed page or content file links again.
file(GLOB_RECURSE TT_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/*)
set_property(TARGET torque-trails APPEND PROPERTY LINK_DEPENDS
  ${TT_WEB_DIR}/shell.html ${TT_WEB_DIR}/storage.js ${TT_WEB_CONTENT})
