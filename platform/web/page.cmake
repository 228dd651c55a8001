# webPage(target): the program as a page, in the build's page/ folder, the
# folder any static web server can serve: index.html with its script and
# style, the program's texture-mapping.js and .wasm, and vemi.bmp beside
# them, which the page fetches at start-up.
set(WEB_PAGE_FOLDER ${PROJECT_BINARY_DIR}/page)

function(webPage target)
  set(web ${PROJECT_SOURCE_DIR}/platform/web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGE_FOLDER} SUFFIX .js)
  # Asyncify lets main wait for an error box; main is started by entry.js,
  # which gets its result. The path to a box has no indirect call, so none
  # is made to unwind. The runtime stays alive under the page's frames.
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=_main,_malloc" "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
    "SHELL:--pre-js ${web}/entry.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/entry.js)

  set(copies)
  foreach(file index.html page.js page.css)
    add_custom_command(OUTPUT ${WEB_PAGE_FOLDER}/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy ${web}/page/${file} ${WEB_PAGE_FOLDER}/${file}
                       DEPENDS ${web}/page/${file})
    list(APPEND copies ${WEB_PAGE_FOLDER}/${file})
  endforeach()
  add_custom_command(OUTPUT ${WEB_PAGE_FOLDER}/vemi.bmp
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/vemi.bmp ${WEB_PAGE_FOLDER}/vemi.bmp
                     DEPENDS ${PROJECT_BINARY_DIR}/vemi.bmp)
  list(APPEND copies ${WEB_PAGE_FOLDER}/vemi.bmp)
  add_custom_target(${target}-page ALL DEPENDS ${copies})
  add_dependencies(${target}-page vemi-bitmap)
  add_dependencies(${target} ${target}-page)

  # The zip's folder: the page as it is served.
  install(DIRECTORY ${WEB_PAGE_FOLDER}/ DESTINATION .)
endfunction()
