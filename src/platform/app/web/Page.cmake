# zentara_web_page(TARGET): links TARGET as the game's page: zentara.js and zentara.wasm beside
# index.html, the two fonts the UI uses in zentara.data, and gzip and brotli copies of each for
# the game server to send to browsers that take them.
set(ZENTARA_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
function(zentara_web_page target)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(earth ${CMAKE_BINARY_DIR}/share/zentara/flags/_earth_pernefeldt.png)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${ZENTARA_WEB_PAGE_DIR}/WebPage.js"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=['_main']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','allocateUTF8']"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    # Of the flags only the Earth one, shown for every country: the 249 pictures are 5.6 MB, three
    # times the rest of the download.
    "SHELL:--preload-file ${earth}@${earth}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZENTARA_WEB_PAGE_DIR}/WebPage.js)
  set(site ${CMAKE_BINARY_DIR}/site)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${ZENTARA_WEB_PAGE_DIR}/index.html ${site}/index.html
    COMMAND sh -c "cd '${site}' && for f in index.html zentara.js zentara.wasm zentara.data; do gzip -9 -n -k -f \"$f\"; if command -v brotli >/dev/null; then brotli -f -q 11 -k \"$f\"; fi; done"
    VERBATIM)
endfunction()
