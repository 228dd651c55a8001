# finish_or_fail(target): ctest starts the target's tests through
# finish-or-fail, beside this file, so that a test program that ends before
# its tests are over fails whatever its exit code. Call it after anything
# else that sets the target's emulator, and before its tests are added.
set(FINISH_OR_FAIL ${CMAKE_CURRENT_LIST_DIR}/finish-or-fail)

function(finish_or_fail target)
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    set_property(TARGET ${target} PROPERTY TEST_LAUNCHER ${FINISH_OR_FAIL})
  else()
    # Before CMake 3.29 the emulator is the one prefix ctest puts before a
    # test program, cross-compiling or not.
    get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
    if(NOT emulator)
      set(emulator "")
    endif()
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${FINISH_OR_FAIL} ${emulator})
  endif()
endfunction()
