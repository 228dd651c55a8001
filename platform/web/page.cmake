# copyIntoFolder(target folder source...): a target that keeps a copy of
# each source file in folder, by the file's name, and vemi.bmp's once the
# build has made it, where it is among the sources.
function(copyIntoFolder target folder)
  set(copies)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME)
    get_filename_component(source ${source} ABSOLUTE)
    add_custom_command(OUTPUT ${folder}/${name}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${folder}/${name}
                       DEPENDS ${source})
    list(APPEND copies ${folder}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${copies})
  add_dependencies(${target} vemi-bitmap)
endfunction()

# webPage(target folder): a program as a page, in folder, which any static
# web server can serve: index.html with its script and style, its web app
# manifest, service worker and icons, the program's .js and .wasm, and
# vemi.bmp beside them, which the page fetches at start-up.
function(webPage target folder)
  set(web ${PROJECT_SOURCE_DIR}/platform/web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX .js)
  # Asyncify lets main wait for an error box; main is started by entry.js,
  # which gets its result. The path to a box has no indirect call, so none
  # is made to unwind. The runtime stays alive under the page's frames. The
  # memory grows, as a process's does, for a bitmap of any size GL takes.
  target_link_options(${target} PRIVATE
    -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    "-sEXPORTED_FUNCTIONS=_main,_malloc" "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
    "SHELL:--pre-js ${web}/entry.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/entry.js)

  set(pageFiles)
  foreach(file index.html page.js page.css manifest.webmanifest service-worker.js)
    list(APPEND pageFiles ${web}/page/${file})
  endforeach()
  # The tab's icon and the manifest's, drawn as the packages' are.
  foreach(size 32 192 512)
    list(APPEND pageFiles ${PROJECT_SOURCE_DIR}/packaging/icons/icon-${size}.png)
  endforeach()
  copyIntoFolder(${target}-page ${folder} ${pageFiles} ${PROJECT_BINARY_DIR}/vemi.bmp)
  add_dependencies(${target} ${target}-page)

  # Every build, once the folder is complete: gzip copies beside its
  # files, for servers that send such a copy as it is.
  add_custom_target(${target}-gzip ALL
                    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -P ${web}/gzip_copies.cmake)
  add_dependencies(${target}-gzip ${target})
endfunction()
