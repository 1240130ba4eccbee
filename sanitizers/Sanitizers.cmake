# The sanitizer build's run-time options, compiled into every executable of
# the tree (tests, the program, the fuzz targets), so that they hold however
# the executable is started: by ctest, by the test discovery at build time,
# under Xvfb or by hand. Leaks are checked against lsan.supp beside this file.

function(rodev_add_sanitizer_defaults)
  set(RODEV_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/sanitizers/lsan.supp)
  set(source ${PROJECT_BINARY_DIR}/sanitizers/SanitizerDefaults.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/sanitizers/SanitizerDefaults.cpp.in ${source} @ONLY)
  rodev_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${source})
    endif()
  endforeach()
endfunction()
