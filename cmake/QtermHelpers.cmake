# Helpers shared by every library folder.

# Unity builds (QTERM_UNITY, on by default, in CI as in the ordinary build):
# every target compiles its sources QTERM_UNITY_LIBRARY_BATCH (16) at a time, a
# test program QTERM_UNITY_TEST_BATCH (32), in the order of the source list,
# each batch as one translation unit. Names local to
# a file (anonymous namespaces, static functions and constants, macros) then
# meet the names of the other files of its batch: give such a name a prefix
# of its file, or move a helper that several files repeat into a header.
# Opting out, for a target whose code cannot be mended yet:
#   set_target_properties(<target> PROPERTIES UNITY_BUILD OFF)
# or keeping its batches smaller (its files' names meet in larger ones):
#   set_target_properties(<target> PROPERTIES UNITY_BUILD_BATCH_SIZE 8)
# and for one file (it then compiles alone, beside the batches):
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Reconfigure with -DQTERM_UNITY=OFF to check that each file still compiles
# on its own (its own includes).
#
# The batches are written here, not by CMake: CMake's unity sources include
# each file by its absolute path, so a clone in another folder (CI's) has
# other unity sources than the build that filled the compiler cache, and
# ccache finds them only after preprocessing each one. These name the files
# from the checkout's top (found through -iquote), the same in every clone. As in CMake's unity
# builds, a source with compile options, definitions or include folders of
# its own compiles alone.
function(_qterm_unity_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qterm_unity_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_qterm_unity target)
  get_target_property(type ${target} TYPE)
  get_target_property(unity_build ${target} UNITY_BUILD)
  if(NOT unity_build OR NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  # CMake's own unity sources are not made as well
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(src_dir ${target} SOURCE_DIR)
  get_target_property(bin_dir ${target} BINARY_DIR)
  get_target_property(sources ${target} SOURCES)
  set(kept)
  set(batched)
  foreach(src IN LISTS sources)
    set(path ${src})
    if(NOT src MATCHES [[\$<]])
      if(NOT IS_ABSOLUTE "${src}")
        set(path ${src_dir}/${src})
        if(NOT EXISTS ${path})
          set(path ${bin_dir}/${src})
        endif()
      endif()
      if(path MATCHES [[\.(cpp|cc|cxx)$]])
        set(alone FALSE)
        foreach(prop SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
          get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${prop})
          if(value)
            set(alone TRUE)
          endif()
        endforeach()
        if(NOT alone)
          list(APPEND batched ${path})
          continue()
        endif()
      endif()
    endif()
    list(APPEND kept ${path})
  endforeach()
  if(NOT batched)
    return()
  endif()
  list(LENGTH batched count)
  if(NOT batch OR batch LESS 1)
    set(batch ${count})
  endif()
  set(unity_dir ${bin_dir}/${target}.unity)
  set(unity_sources)
  set(content "")
  set(n 0)
  set(i 0)
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
    if(rel MATCHES "^\\.\\./")
      set(rel ${path})
    endif()
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR n "${n} + 1")
    math(EXPR i "${i} + 1")
    if(n EQUAL batch OR i EQUAL count)
      math(EXPR number "(${i} - 1) / ${batch}")
      set(unity ${unity_dir}/unity_${number}_cxx.cxx)
      set(old "")
      if(EXISTS ${unity})
        file(READ ${unity} old)
      endif()
      set(content "/* unity batch: cmake/QtermHelpers.cmake */\n${content}")
      # rewritten only when its files change, so nothing recompiles
      if(NOT old STREQUAL content)
        file(WRITE ${unity} "${content}")
      endif()
      list(APPEND unity_sources ${unity})
      set(content "")
      set(n 0)
    endif()
  endforeach()
  # batches left from a larger count
  file(GLOB stale ${unity_dir}/unity_*_cxx.cxx)
  list(REMOVE_ITEM stale ${unity_sources})
  if(stale)
    file(REMOVE ${stale})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${unity_sources})
  # the batch names its files from the checkout's top
  target_compile_options(${target} PRIVATE "SHELL:-iquote ${CMAKE_SOURCE_DIR}")
endfunction()

function(_qterm_unity_all)
  _qterm_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    _qterm_unity(${target})
  endforeach()
endfunction()

if(QTERM_UNITY)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qterm_unity_all)
endif()

# The test programs' own sources (their cases, not the libraries they test) are optimised at -Og in
# the optimised builds: their compile takes some 40% less than at -O2 (the code of the test framework's
# expansions is most of it), and a case runs as fast, its time being in the libraries and the peers.
# The donor of their precompiled header takes the same: GCC fails on a header precompiled at another level.
set(QTERM_TEST_OPTIMIZE "-Og" CACHE STRING "Optimisation of the test programs' own sources in optimised builds")
function(_qterm_test_program_flags target)
  if(QTERM_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:${QTERM_TEST_OPTIMIZE}>")
  endif()
endfunction()

# With QTERM_PCH every library and every test program reuses one of the
# precompiled headers, built once: the libraries' (position-independent, as
# shared objects are) and the test programs' (position-independent
# executables, with the test framework's definitions). A target whose flags
# differ from its donor's gets a -Winvalid-pch warning and compiles without it.
if(QTERM_PCH)
  # (written only when it changes: a new time on it rebuilds the donor at every configure)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/Empty.cpp CONTENT "// the precompiled headers' donor\n")
  add_library(qterm_pch_std OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  target_precompile_headers(qterm_pch_std PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Std.h>")
  add_library(qterm_pch_tests OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  set_target_properties(qterm_pch_tests PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(qterm_pch_tests PRIVATE -fPIE)
  _qterm_test_program_flags(qterm_pch_tests)
  target_link_libraries(qterm_pch_tests PRIVATE GTest::gmock GTest::gtest Threads::Threads)
  target_precompile_headers(qterm_pch_tests PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Tests.h>")
  # and the same two with the layer's and the market model's common headers
  # (cmake/pch/Layer.h), for the targets that link both: the terminal's
  # folders, the chart library and their tests, whose sources parsed those
  # headers again in every batch (_qterm_layer_pch_all picks the targets)
  add_library(qterm_pch_layer OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  target_link_libraries(qterm_pch_layer PRIVATE marketmodel platform_ui)
  target_precompile_headers(qterm_pch_layer PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/Layer.h>")
  add_library(qterm_pch_layer_tests OBJECT ${CMAKE_BINARY_DIR}/pch/Empty.cpp)
  set_target_properties(qterm_pch_layer_tests PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(qterm_pch_layer_tests PRIVATE -fPIE)
  _qterm_test_program_flags(qterm_pch_layer_tests)
  target_link_libraries(qterm_pch_layer_tests PRIVATE marketmodel platform_ui GTest::gmock GTest::gtest Threads::Threads)
  target_precompile_headers(qterm_pch_layer_tests PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/pch/LayerTests.h>")
endif()

# The targets whose headers a target sees: those it links and those their
# public links bring (not a library's private ones).
function(_qterm_linked_targets target out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(seen)
  while(todo)
    list(POP_FRONT todo lib)
    if(TARGET ${lib} AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND todo ${more})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A target that reuses the standard (or test) precompiled header and sees
# both platform_ui's and marketmodel's headers reuses the layer's instead.
function(_qterm_layer_pch_all)
  _qterm_unity_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(donor ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT donor MATCHES "^qterm_pch_(std|tests)$")
      continue()
    endif()
    _qterm_linked_targets(${target} linked)
    if("platform_ui" IN_LIST linked AND "marketmodel" IN_LIST linked)
      if(donor STREQUAL "qterm_pch_std")
        set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qterm_pch_layer)
      else()
        set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM qterm_pch_layer_tests)
      endif()
    endif()
  endforeach()
endfunction()

if(QTERM_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qterm_layer_pch_all)
endif()

# qterm_library(<name> [SHARED|MODULE|STATIC] [PLUGIN]
#               [SOURCES ...] [GLOB] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# GLOB picks up src/*.cpp and *.cpp of the folder; include/ (or the folder
# itself) is the public include directory.
# Copies the source files matching the patterns into the program folder's
# `folder` at configure time (the files the program ships beside itself).
function(qterm_ship_files folder)
  file(GLOB _files ${ARGN})
  foreach(_f ${_files})
    get_filename_component(_n ${_f} NAME)
    configure_file(${_f} ${QT_PROGRAM_DIR}/${folder}/${_n} COPYONLY)
  endforeach()
endfunction()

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

# qterm_tests(<name> [SOURCES ...] [GLOB] LIBS ... [REAL_DISPLAY] [SHARDS <n>]
#             [PROPERTIES <ctest property> <value> ...])
# A GoogleTest program whose cases each run as one CTest test, headless,
# with the project's fonts and a private runtime folder per test process.
# A program <lib>_tests names its tests "<lib>.Suite.Case" and labels them
# <lib>, so `ctest -L <lib>` runs one library's tests.
# REAL_DISPLAY: each of its tests starts a terminal of its own (and an X
# server, a window manager and its servers): it takes one of the
# QTERM_REAL_DISPLAYS slots that ctest --preset hands out.
# SHARDS: its whole runs are that many tests, each a share of the cases
# (gtest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX), run side by side.
# <name>_WHOLE_RUNS (in the caller's scope) names the whole-run tests.
function(qterm_tests name)
  cmake_parse_arguments(A "GLOB;REAL_DISPLAY" "SHARDS" "SOURCES;LIBS;PROPERTIES" ${ARGN})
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
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${QTERM_UNITY_TEST_BATCH})
  _qterm_test_program_flags(${name})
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
  set(props ${A_PROPERTIES})
  if(A_REAL_DISPLAY)
    list(APPEND props RESOURCE_GROUPS displays:1)
  endif()
  # how long it runs (QTERM_TEST_SECONDS), for the order in which ctest starts tests
  set(seconds 0)
  list(FIND QTERM_TEST_SECONDS ${name} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET QTERM_TEST_SECONDS ${at} seconds)
  endif()
  # On a small machine each program runs whole (its shuffled run below holds
  # every case); the programs not yet shuffle-clean keep one process per case.
  if(NOT QTERM_WHOLE_PROGRAM_TESTS OR name IN_LIST QTERM_SHUFFLE_NOT_YET)
    gtest_discover_tests(${name}
      TEST_PREFIX "${label}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 LABELS ${label} COST ${seconds} ${props})
  endif()
  # and the whole program in one process, in a shuffled order: a test that
  # leans on another's leftovers fails here (replay with the printed seed);
  # a sharded program in that many processes, each its share shuffled
  # (GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX replay one)
  set(whole)
  if(A_SHARDS AND A_SHARDS GREATER 1)
    foreach(i RANGE 1 ${A_SHARDS})
      math(EXPR index "${i} - 1")
      add_test(NAME ${label}.Shuffled.${i} COMMAND ${name} --gtest_shuffle --gtest_random_seed=${QTERM_SHUFFLE_SEED})
      set_tests_properties(${label}.Shuffled.${i} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND whole ${label}.Shuffled.${i})
    endforeach()
  else()
    add_test(NAME ${label}.Shuffled COMMAND ${name} --gtest_shuffle --gtest_random_seed=${QTERM_SHUFFLE_SEED})
    set(whole ${label}.Shuffled)
  endif()
  # the whole run starts before the cases, as the longest of its program's
  # tests, and the programs in the order of QTERM_TEST_SECONDS
  math(EXPR cost "1000 + ${seconds}")
  foreach(test IN LISTS whole)
    # the program's own properties too
    if(props)
      set_tests_properties(${test} PROPERTIES ${props})
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT 1500 LABELS "${label};shuffled" COST ${cost})
    # programs whose tests still lean on each other's leftovers: listed as not
    # run until their shared state is found
    if(name IN_LIST QTERM_SHUFFLE_NOT_YET)
      set_tests_properties(${test} PROPERTIES DISABLED TRUE)
    endif()
  endforeach()
  # and once more whole in the order the cases are written, where the cases
  # also run one per process (on a small machine the whole runs are the
  # suite, and this one would double it); not for the programs that run
  # alone, whose cases are each a terminal of their own
  if(NOT QTERM_WHOLE_PROGRAM_TESTS AND NOT name IN_LIST QTERM_SHUFFLE_NOT_YET AND
     NOT name IN_LIST QTERM_ORDERED_NOT)
    add_test(NAME ${label}.Ordered COMMAND ${name})
    if(props)
      set_tests_properties(${label}.Ordered PROPERTIES ${props})
    endif()
    set_tests_properties(${label}.Ordered PROPERTIES TIMEOUT 1500 LABELS "${label};ordered" COST ${cost})
  endif()
  set(${name}_WHOLE_RUNS ${whole} PARENT_SCOPE)
endfunction()

# A program of ours that draws text with Qt (a build-time tool, the terminal):
# in the sanitizer builds it reads the test programs' suppressions and options.
function(qterm_sanitizer_defaults target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/testing/support/LeakSuppressions.cpp)
endfunction()

# The test programs whose whole run takes longest, with its seconds on two
# pinned cores (scripts/build-time --warm, Testing/Temporary/CTestCostData.txt;
# for a program of QTERM_SHUFFLE_NOT_YET its longest case): ctest starts the
# longest first, so that no long program starts last while the other cores
# have nothing left to run.
set(QTERM_TEST_SECONDS
  e2e_tour_tests 600 e2e_tests 100 term_hkviews_tests 90 term_charts_tests 49 term_excel_tests 43 term_report_tests 43
  term_ticks_tests 36 term_web_tests 31 term_rank_tests 30 term_panels_tests 29
  term_bars_tests 28 term_alarm_tests 28 term_mainframe_tests 27 term_monitor_tests 26
  term_trading_tests 25 term_derivatives_tests 22 calchub_tests 22 term_selection_tests 20
  term_login_tests 20 term_formula_tests 17 term_starry_tests 17
  e2e_frame_tests 16 wirecore_tests 16 update_loader_tests 14 term_arbitrage_tests 11)

# Test programs that do not yet pass whole and shuffled in one process.
set(QTERM_SHUFFLE_NOT_YET)

# Test programs without a whole run in declaration order: the real-display
# ones (each case starts a terminal under scripts/run, so the order holds
# nothing between them, and the run would add its minutes again).
set(QTERM_ORDERED_NOT e2e_tests e2e_tour_tests)

# The real-display tests ctest runs at once (each an X server, a window
# manager, a terminal with its web engine and its servers): slots of the
# resource "displays" in the resource file ctest --preset reads
# (build/<preset>/testing/resources.json). A test takes a slot; the number of
# tests at once is the smaller of this and -j. Without the file (ctest without
# the preset) only -j bounds them.
cmake_host_system_information(RESULT qterm_cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR qterm_displays "${qterm_cores} / 2")
if(qterm_displays LESS 4)
  set(qterm_displays 4)
endif()
set(QTERM_REAL_DISPLAYS ${qterm_displays} CACHE STRING "Real-display tests at once (ctest --preset)")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/testing/resources.json CONTENT
  "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [{\"id\": \"0\", \"slots\": ${QTERM_REAL_DISPLAYS}}]}]}\n")

# The benchmarks build with the rest (they run on demand, never in the test
# run): scripts/test leaves them out where the machine has fewer than four
# cores (some 100 processor-seconds of a cold build there).
option(QTERM_BENCHMARKS "Build the benchmarks (bench/)" ON)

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

# The tests' temporary folders (TMPDIR) live in memory where the machine has
# a memory file system that runs programs: the settings, lists and offline
# files that the tests write are synced to the disk on every write, and on a
# machine whose disk other builds keep busy each sync waits long enough to
# make a test program several times slower. Empty: the caller's TMPDIR.
set(default_tmp "")
if(IS_DIRECTORY /dev/shm)
  string(RANDOM LENGTH 8 probe)
  set(probe /dev/shm/qterm-exec-probe-${probe})
  file(WRITE ${probe} "#!/bin/sh\n")
  file(CHMOD ${probe} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND ${probe} RESULT_VARIABLE probe_rc OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE ${probe})
  if(probe_rc EQUAL 0)
    set(default_tmp /dev/shm)
  endif()
endif()
set(QTERM_TEST_TMPDIR "${default_tmp}" CACHE PATH "Temporary folder of the tests (empty: TMPDIR)")
if(QTERM_TEST_TMPDIR)
  find_program(QTERM_ENV_PROGRAM env REQUIRED)
  set(QTERM_TEST_LAUNCHER ${QTERM_ENV_PROGRAM} TMPDIR=${QTERM_TEST_TMPDIR} ${QTERM_TEST_LAUNCHER})
endif()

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
# more than it saves). QTERM_BENCHMARKS off: none is built.
function(qterm_bench lib)
  if(NOT benchmark_FOUND OR NOT QTERM_BENCHMARKS)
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
