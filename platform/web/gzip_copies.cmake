# Writes FILE.gz beside each file of the page's folder FOLDER, for servers
# that send a file's gzip copy as it is (gzip_static in nginx, scripts/web):
# only where the file is newer than its copy, and with no name or time in
# the copy, so that one page always gives the same bytes. A copy no smaller
# than its file (a PNG's, say) is not kept, and one whose file is gone goes
# too.
#
# Usage: cmake -DFOLDER=folder -P gzip_copies.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false ${FOLDER}/*)
foreach(file IN LISTS files)
  if(file MATCHES "\\.gz$")
    string(REGEX REPLACE "\\.gz$" "" original "${file}")
    if(NOT EXISTS ${original})
      file(REMOVE ${file})
    endif()
  elseif(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
    execute_process(COMMAND gzip -9 -n -c ${file} OUTPUT_FILE ${file}.gz
                    RESULT_VARIABLE failed)
    if(failed)
      file(REMOVE ${file}.gz)
      message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
    file(SIZE ${file} size)
    file(SIZE ${file}.gz packed)
    if(NOT packed LESS size)
      file(REMOVE ${file}.gz)
    endif()
  endif()
endforeach()
