# The sanitizer build's run-time options, compiled into every executable of
# the tree (tests, the program, the fuzz targets), so that they hold however
# the executable is started: by ctest, by the test discovery at build time,
# under Xvfb or by hand. Leaks are checked against lsan.supp beside this file.

function(rodev_collect_executables dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    rodev_collect_executables(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(rodev_add_sanitizer_defaults)
  set(RODEV_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/sanitizers/lsan.supp)
  set(source ${PROJECT_BINARY_DIR}/sanitizers/SanitizerDefaults.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/sanitizers/SanitizerDefaults.cpp.in ${source} @ONLY)
  rodev_collect_executables(${PROJECT_SOURCE_DIR} executables)
  foreach(target IN LISTS executables)
    target_sources(${target} PRIVATE ${source})
  endforeach()
endfunction()
