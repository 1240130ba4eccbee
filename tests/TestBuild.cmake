# How the tests' own code is compiled. Building the tests is most of the test
# command's time, and nobody steps through a test's optimised code:
#
# - the test programs and their support code are compiled without
#   optimisation and with line tables only (backtraces and sanitizer reports
#   still name the lines), where the build type is RelWithDebInfo, the
#   default. The libraries under test keep the build's own flags, and so do
#   the synth simulator and the frame-accurate client, whose pacing and CPU
#   the benchmarks measure;
# - the headers that nearly every test includes (GoogleTest, GoogleMock, Qt)
#   are compiled once into a precompiled header, one for the programs with
#   windows and one for those without, and every test program reuses it.
#
# A precompiled header is used only where it was made with the same macro
# definitions. Qt's test library defines a test's source and build folder for
# each folder; no test looks its data up that way, so the tests take the
# library without those two definitions, and every test program has the same.

# Qt's test library without its per-folder definitions.
add_library(rodev_qt_testlib INTERFACE)
target_link_libraries(rodev_qt_testlib INTERFACE $<LINK_ONLY:Qt6::Test>)
target_include_directories(rodev_qt_testlib SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(rodev_qt_testlib INTERFACE QT_TESTLIB_LIB)

set(RODEV_TEST_CODE_FLAGS)
if(NOT MSVC AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  # -Winvalid-pch: a test that cannot use the precompiled header says so.
  set(RODEV_TEST_CODE_FLAGS -O0 -g1 -Winvalid-pch)
endif()

# The test support libraries and programs that keep the build's flags.
set(RODEV_TEST_CODE_KEEPS_FLAGS rodev_jack_support synth_simulator ideal_receiver)

# The hosts of the two precompiled headers: they link what a test program of
# their kind links, so that the definitions are the same.
add_library(rodev_test_pch_core OBJECT support/pch/TestPch.cpp)
target_link_libraries(rodev_test_pch_core PRIVATE rodev_test_support GTest::gtest GTest::gmock Qt6::Core)
target_precompile_headers(rodev_test_pch_core PRIVATE support/pch/TestPchCore.h)
add_library(rodev_test_pch_gui OBJECT support/pch/TestPch.cpp)
target_link_libraries(rodev_test_pch_gui PRIVATE rodev_test_support rodev_gui GTest::gtest GTest::gmock rodev_qt_testlib)
target_precompile_headers(rodev_test_pch_gui PRIVATE support/pch/TestPchGui.h)
foreach(host rodev_test_pch_core rodev_test_pch_gui)
  target_compile_options(${host} PRIVATE ${RODEV_TEST_CODE_FLAGS})
endforeach()

# Called once every test target is known.
function(rodev_apply_test_build)
  set(gui_libraries rodev_gui rodev_gui_test_main rodev_windows_reset rodev_control_host)
  set(core_libraries rodev_test_main rodev_qt_test_main GTest::gtest)
  rodev_targets_below(${CMAKE_CURRENT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target IN_LIST RODEV_TEST_CODE_KEEPS_FLAGS
       OR target MATCHES "^rodev_test_pch_")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${RODEV_TEST_CODE_FLAGS})
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    set(kind)
    foreach(library IN LISTS links)
      if(library IN_LIST gui_libraries)
        set(kind gui)
        break()
      elseif(library IN_LIST core_libraries)
        set(kind core)
      endif()
    endforeach()
    if(kind)
      if(kind STREQUAL "gui")
        # Every program with windows takes Qt's test library the same way, so
        # that the header made for them fits.
        target_link_libraries(${target} PRIVATE rodev_qt_testlib)
      endif()
      target_precompile_headers(${target} REUSE_FROM rodev_test_pch_${kind})
    endif()
  endforeach()
endfunction()
