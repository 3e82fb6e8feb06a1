# Helpers shared by every library folder.

# Unity builds (QTERM_UNITY, on by default, in CI as in the ordinary build):
# every target compiles its sources QTERM_UNITY_BATCH (8) at a time, in the
# order of the source list, each batch as one translation unit. Names local to
# a file (anonymous namespaces, static functions and constants, macros) then
# meet the names of the other files of its batch: give such a name a prefix
# of its file, or move a helper that several files repeat into a header.
# Opting out, for a target whose code cannot be mended yet:
#   set_target_properties(<target> PROPERTIES UNITY_BUILD OFF)
# and for one file (it then compiles alone, beside the batches):
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Reconfigure with -DQTERM_UNITY=OFF to check that each file still compiles
# on its own (its own includes).

# With QTERM_PCH every library and every test program reuses one of two
# precompiled headers, built once: the libraries' (position-independent, as
# shared objects are) and the test programs' (position-independent
# executables, with the test framework's definitions). A target whose flags
# differ from its donor's gets a -Winvalid-pch warning and compiles without it.
if(QTERM_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/Empty.cpp "// the precompiled headers' donor\n")
  add_library(qterm_pch_std OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  target_precompile_headers(qterm_pch_std PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Std.h>")
  add_library(qterm_pch_tests OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  set_target_properties(qterm_pch_tests PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(qterm_pch_tests PRIVATE -fPIE)
  target_link_libraries(qterm_pch_tests PRIVATE GTest::gmock GTest::gtest Threads::Threads)
  target_precompile_headers(qterm_pch_tests PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Tests.h>")
endif()

# qterm_library(<name> [SHARED|MODULE|STATIC] [PLUGIN]
#               [SOURCES ...] [GLOB] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# GLOB picks up src/*.cpp and *.cpp of the folder; include/ (or the folder
# itself) is the public include directory.
function(qterm_library name)
  cmake_parse_arguments(A "SHARED;MODULE;STATIC;GLOB" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(kind SHARED)
  if(A_MODULE)
    set(kind MODULE)
  elseif(A_STATIC)
    set(kind STATIC)
  endif()
  set(srcs ${A_SOURCES})
  if(A_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(APPEND srcs ${globbed})
  endif()
  add_library(${name} ${kind} ${srcs})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(kind STREQUAL "MODULE")
    # plug-ins are found by name in the program folder: "x.dll" -> x.so
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  if(QTERM_PCH)
    target_precompile_headers(${name} REUSE_FROM qterm_pch_std)
  endif()
endfunction()

# qterm_tests(<name> [SOURCES ...] [GLOB] LIBS ... [PROPERTIES <ctest property> <value> ...])
# A GoogleTest program whose cases each run as one CTest test, headless,
# with the project's fonts and a private runtime folder per test process.
# A program <lib>_tests names its tests "<lib>.Suite.Case" and labels them
# <lib>, so `ctest -L <lib>` runs one library's tests.
function(qterm_tests name)
  cmake_parse_arguments(A "GLOB" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  set(srcs ${A_SOURCES})
  if(A_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    list(APPEND srcs ${globbed})
  endif()
  if(NOT srcs)
    return()  # a folder whose tests are not written yet
  endif()
  # in every test program, so the sanitizer builds read its suppressions
  list(APPEND srcs ${CMAKE_SOURCE_DIR}/testing/support/LeakSuppressions.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} testsupport GTest::gmock_main GTest::gmock GTest::gtest Threads::Threads)
  if(QTERM_PCH)
    # Qt's targets make their users position-independent code, not executables
    set(qt_libs ${A_LIBS})
    list(FILTER qt_libs INCLUDE REGEX "^Qt6::")
    if(qt_libs)
      target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Tests.h>")
    else()
      target_precompile_headers(${name} REUSE_FROM qterm_pch_tests)
    endif()
  endif()
  # The environment goes through the launcher: gtest_discover_tests splits a
  # multi-entry ENVIRONMENT property into separate properties.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${QTERM_TEST_LAUNCHER};QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${QTERM_FONTS_CONF};QTERM_SOURCE_DIR=${CMAKE_SOURCE_DIR};QTERM_PROGRAM_DIR=${QT_PROGRAM_DIR}")
  string(REGEX REPLACE "_tests$" "" label ${name})
  # On a small machine each program runs whole (its shuffled run below holds
  # every case); the programs not yet shuffle-clean keep one process per case.
  if(NOT QTERM_WHOLE_PROGRAM_TESTS OR name IN_LIST QTERM_SHUFFLE_NOT_YET)
    gtest_discover_tests(${name}
      TEST_PREFIX "${label}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 LABELS ${label} ${A_PROPERTIES})
  endif()
  # and the whole program in one process, in a shuffled order: a test that
  # leans on another's leftovers fails here (replay with the printed seed)
  add_test(NAME ${label}.Shuffled COMMAND ${name} --gtest_shuffle --gtest_random_seed=${QTERM_SHUFFLE_SEED})
  # started first: it is the longest of its program's tests
  set_tests_properties(${label}.Shuffled PROPERTIES TIMEOUT 1500 LABELS "${label};shuffled" COST 10000)
  # programs whose tests still lean on each other's leftovers: listed as not
  # run until their shared state is found
  if(name IN_LIST QTERM_SHUFFLE_NOT_YET)
    set_tests_properties(${label}.Shuffled PROPERTIES DISABLED TRUE)
  endif()
endfunction()

# Test programs that do not yet pass whole and shuffled in one process.
# update_loader: in the shuffled run UpdateChainTest.ForcedBackgroundUpdate-
# RestartsTheLoader sometimes never sees the terminal start (2 of 5 loaded
# full runs); each case passes in its own process. Cause not found yet.
set(QTERM_SHUFFLE_NOT_YET e2e_tests update_loader_tests)

# Whole-program test runs only (no process per case): scripts/test turns it on
# where the machine has fewer than four cores, to keep a cold run in time.
option(QTERM_WHOLE_PROGRAM_TESTS "Run each test program whole instead of one process per case" OFF)

# The seed of the shuffled whole-program runs (gtest's --gtest_random_seed).
set(QTERM_SHUFFLE_SEED 4242 CACHE STRING "Seed of the shuffled test program runs")

# The test environment: fonts.conf with its own cache folder, and a launcher
# that gives each test process a fresh XDG_RUNTIME_DIR and removes it after.
set(QTERM_FONTS_CONF ${CMAKE_BINARY_DIR}/fonts/fonts.conf)
configure_file(${CMAKE_SOURCE_DIR}/resources/fonts/fonts.conf.in ${QTERM_FONTS_CONF} @ONLY)
set(QTERM_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/testing/support/run-test)

# qterm_version_record(<target>): the program carries a version record (the
# fixed file-version record and its "FileVersion" text in the ELF section
# ".qtversion"), which the update chain reads to compare installed programs.
set(QTERM_FILE_VERSION "1.0.0.1" CACHE STRING "Version record of the programs (four numbers)")
function(qterm_version_record target)
  string(REPLACE "." ";" parts "${QTERM_FILE_VERSION}")
  list(GET parts 0 v0)
  list(GET parts 1 v1)
  list(GET parts 2 v2)
  list(GET parts 3 v3)
  set(src ${CMAKE_SOURCE_DIR}/update/common/record/VersionRecord.cpp)
  target_sources(${target} PRIVATE ${src})
  set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_definitions(${target} PRIVATE QT_VER0=${v0} QT_VER1=${v1} QT_VER2=${v2} QT_VER3=${v3})
endfunction()

# qterm_bench(<lib> SOURCES ... [LIBS ...]): benchmarks of <lib>. All of a
# library's benchmarks, wherever their sources lie, build as one program
# bench_<lib> (built with the rest, run on demand: `bench_<lib>
# --benchmark_filter=<name>` runs some), which links <lib>, the benchmark
# library's main and every call's LIBS. Each source compiles alone (benchmark
# files keep their helpers file-local under the same names) and without a
# precompiled header (loading the test programs' one costs a benchmark file
# more than it saves).
function(qterm_bench lib)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(t bench_${lib})
  if(NOT TARGET ${t})
    add_executable(${t})
    target_link_libraries(${t} PRIVATE benchmark::benchmark_main ${lib})
    set_target_properties(${t} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_sources(${t} PRIVATE ${A_SOURCES})
  target_link_libraries(${t} PRIVATE ${A_LIBS})
endfunction()
