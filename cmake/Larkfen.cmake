# Shared helpers for the folder CMakeLists files.

# Compile options for the project's own code (not third-party code).
function(larkfen_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE QT_NO_URL_CAST_FROM_STRING QT_STRICT_ITERATORS)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Sanitizer builds are there to run the tests, and the test programs
# instantiate the pixel kernels for every pair of sample types: at -O1 they
# build about two and a half times quicker than at -O2 and still run briskly
# under the sanitizers. Libraries keep the build type's optimisation.
function(larkfen_test_program_defaults target)
  larkfen_target_defaults(${target})
  if(LARKFEN_SANITIZE OR LARKFEN_TSAN)
    target_compile_options(${target} PRIVATE -O1)
  endif()
  # The race detector leaves Qt's own pooled threads unchecked (see the
  # file); the program exports its prctl so that Qt's call reaches it.
  if(LARKFEN_TSAN)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/pixels/testsupport/TsanQtPoolThreads.cpp)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=prctl)
  endif()
endfunction()

# larkfen_add_library(name [STATIC] SOURCES ... LINKS ...)
# STATIC keeps an archive in the instrumented builds too, for the test kits
# and tools that hold a main or are taken apart by the programs they serve.
function(larkfen_add_library name)
  cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LINKS" ${ARGN})
  set(type ${LARKFEN_LIBRARY_TYPE})
  if(ARG_STATIC)
    set(type STATIC)
  endif()
  add_library(${name} ${type} ${ARG_SOURCES})
  larkfen_target_defaults(${name})
  larkfen_schedule_sanitizer_test_environment()
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  # Remembered for the layering check's manifest: name, folder, links.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "," links "${ARG_LINKS}")
  set_property(GLOBAL APPEND PROPERTY LARKFEN_LIBRARY_MANIFEST "${name}\;${folder}\;${links}")
  set_property(GLOBAL APPEND PROPERTY LARKFEN_LIBRARY_FOLDERS ${folder})
  # Where it is built, for an installed program that links it as a shared object.
  if(type STREQUAL "SHARED")
    set_property(GLOBAL APPEND PROPERTY LARKFEN_LIBRARY_BINARY_DIRS ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# The test and benchmark programs of a folder may link more than its library
# (the application object the style's tests run under): the layering check
# judges the folder's tests/ and bench/ files against these links as well.
function(larkfen_remember_test_links)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY "LARKFEN_TEST_LINKS ${folder}" ${ARGN})
endfunction()

# Writes every library's folder, links and its tests' links for the layering
# check; called once, after all folders are added.
function(larkfen_write_layering_manifest path)
  get_property(entries GLOBAL PROPERTY LARKFEN_LIBRARY_MANIFEST)
  get_property(folders GLOBAL PROPERTY LARKFEN_LIBRARY_FOLDERS)
  set(text "")
  set(index 0)
  foreach(entry IN LISTS entries)
    list(GET folders ${index} folder)
    math(EXPR index "${index} + 1")
    get_property(test_links GLOBAL PROPERTY "LARKFEN_TEST_LINKS ${folder}")
    list(REMOVE_DUPLICATES test_links)
    string(REPLACE ";" "," test_links "${test_links}")
    string(APPEND text "${entry};${test_links}\n")
  endforeach()
  file(WRITE ${path}.tmp "${text}")
  file(COPY_FILE ${path}.tmp ${path} ONLY_IF_DIFFERENT)
endfunction()

# Writes the entries of a global list property one a line, touching the file
# only when they changed; called once, after all folders are added.
# LARKFEN_FUZZ_MANIFEST holds the fuzz targets for scripts/fuzz.sh.
function(larkfen_write_manifest property path)
  get_property(entries GLOBAL PROPERTY ${property})
  set(text "")
  foreach(entry IN LISTS entries)
    string(APPEND text "${entry}\n")
  endforeach()
  file(WRITE ${path}.tmp "${text}")
  file(COPY_FILE ${path}.tmp ${path} ONLY_IF_DIFFERENT)
endfunction()

# What the race detector's runs add to a test's environment: the suppressions
# for third-party code, and GLib's slice allocator replaced by malloc. GLib
# (under Qt's image plugins and event loop) otherwise hands its cached
# blocks from thread to thread under its own futex locks, which the detector
# cannot see.
set(LARKFEN_TSAN_ENVIRONMENT "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan-suppressions.txt"
    "G_SLICE=always-malloc")

# What every test of the sanitizer build adds to AddressSanitizer's options,
# appended to whatever ASAN_OPTIONS the caller set, so that a plain ctest by
# hand gets it as the test command does. The runtime's __tls_get_addr
# interceptor takes a dynamic TLS block that happens to start at one offset
# in its page for the header an older glibc put there and reads before it:
# the leak checker's tracer then crashes at the program's exit ("Tracer caught
# signal 11"), after the test has passed, on some machines and paths and not
# others. Without the interception the leak checker still scans the threads'
# static TLS and the rest of memory, so leak checking stays on.
set(LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION "")
if(LARKFEN_SANITIZE)
  set(LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::intercept_tls_get_addr=0")
endif()

# larkfen_schedule_sanitizer_test_environment()
# Gives every test that add_test defines in the calling folder the sanitizer
# options above, at the end of the folder, once however often it is called:
# every helper below that defines a target or test calls it. Tests that
# GoogleTest's discovery defines get them from their programs' property
# scripts and discovery properties instead.
function(larkfen_schedule_sanitizer_test_environment)
  if(NOT LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION)
    return()
  endif()
  get_property(scheduled DIRECTORY PROPERTY LARKFEN_SANITIZER_ENVIRONMENT_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY LARKFEN_SANITIZER_ENVIRONMENT_SCHEDULED TRUE)
    cmake_language(DEFER CALL _larkfen_apply_sanitizer_test_environment)
  endif()
endfunction()

function(_larkfen_apply_sanitizer_test_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                 ${LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION})
  endforeach()
endfunction()

# larkfen_add_tests(name LABEL label [LABELS extra... [LABELS_MATCH regex] [LABELS_EXCEPT regex]]
#                   [WIDGETS_MAIN | GUI_MAIN] [AUTOMOC] SOURCES ... LINKS ... [DEFINES ...])
# One GoogleTest executable; every test case becomes a CTest test carrying the
# label. Its main is GoogleTest's, or with WIDGETS_MAIN (GUI_MAIN) the shared
# one that makes an offscreen QApplication (QGuiApplication): gui/testmain. The extra labels ("threads" for tests that start threads) go to every
# test, or with LABELS_MATCH only to the tests whose name matches the regex;
# LABELS_EXCEPT keeps them off the tests whose name matches its regex.
# AUTOMOC runs moc over the test sources, for tests that declare QObjects;
# DEFINES are the program's own compile definitions (its data folder, say).
function(larkfen_add_tests name)
  if(NOT LARKFEN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WIDGETS_MAIN;GUI_MAIN;AUTOMOC" "LABEL;LABELS_MATCH;LABELS_EXCEPT" "LABELS;SOURCES;LINKS;DEFINES" ${ARGN})
  set(main GTest::gtest_main)
  if(ARG_WIDGETS_MAIN)
    set(main gui_testmain)
  elseif(ARG_GUI_MAIN)
    set(main gui_testmain_gui)
  endif()
  # Every test program may use the shared test support (pixels/testsupport).
  larkfen_remember_test_links(${ARG_LINKS} pixels_testsupport)
  add_executable(${name} ${ARG_SOURCES})
  larkfen_schedule_sanitizer_test_environment()
  if(ARG_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  larkfen_test_program_defaults(${name})
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} pixels_testsupport GTest::gtest ${main} GTest::gmock
                        Threads::Threads)
  set(labels ${ARG_LABEL} ${ARG_LABELS})
  set(environment "QT_QPA_PLATFORM=offscreen;LARKFEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data;LARKFEN_FIXTURES=${LARKFEN_FIXTURES}")
  if(LARKFEN_TSAN)
    list(APPEND environment ${LARKFEN_TSAN_ENVIRONMENT})
  endif()
  # "larkfen_threads_tests" builds every test executable that starts threads:
  # what the ThreadSanitizer run of the test command needs, and nothing more.
  if("threads" IN_LIST ARG_LABELS)
    if(NOT TARGET larkfen_threads_tests)
      add_custom_target(larkfen_threads_tests)
    endif()
    add_dependencies(larkfen_threads_tests ${name})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT QT_QPA_PLATFORM=offscreen
    DISCOVERY_TIMEOUT 60)
  # The discovery flattens list-valued properties (each further label or
  # variable would become a property name of its own), so the full lists are
  # set on the discovered tests by a script that CTest reads after the discovery's.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  if(NOT ARG_LABELS_MATCH)
    set(ARG_LABELS_MATCH ".")
  endif()
  if(NOT ARG_LABELS_EXCEPT)
    set(ARG_LABELS_EXCEPT "^$")
  endif()
  set(text "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
  if(LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION)
    string(APPEND text "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION [==[${LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION}]==])\n")
  endif()
  if(ARG_LABELS)
    string(APPEND text "  foreach(test IN LISTS ${name}_TESTS)\n    if(test MATCHES [==[${ARG_LABELS_MATCH}]==] AND NOT test MATCHES [==[${ARG_LABELS_EXCEPT}]==])\n"
                       "      set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${labels}]==])\n    endif()\n  endforeach()\n")
  endif()
  string(APPEND text "endif()\n")
  file(WRITE ${script}.tmp "${text}")
  file(COPY_FILE ${script}.tmp ${script} ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# larkfen_virtual_display_command(<var> [SCREEN WxHxD] [ENVIRONMENT NAME=value...])
# The command prefix that runs a program on a virtual X server with Mesa's
# software rasteriser, for programs that show windows or draw with GL. The
# rasteriser's thread count is fixed so that benchmark figures compare
# between runs; there is no session bus, so nothing tries one; Mesa's shader
# disk cache would write from a thread of its own that the leak checker's
# walk of the threads at exit can catch half gone. Leaks inside X and Mesa
# are suppressed, ours are not. ENVIRONMENT comes last and so wins. The
# server does not reset when its last client leaves: a program that starts
# children one after another (the start-up benchmark's bare program) would
# otherwise connect while the server resets and fail to find a display.
function(larkfen_virtual_display_command out)
  cmake_parse_arguments(ARG "" "SCREEN" "ENVIRONMENT" ${ARGN})
  larkfen_schedule_sanitizer_test_environment()
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1280x1024x24)
  endif()
  find_program(LARKFEN_XVFB_RUN xvfb-run REQUIRED)
  set(${out} env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 MESA_SHADER_CACHE_DISABLE=true
      DBUS_SESSION_BUS_ADDRESS=disabled:
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/DataView/GPU/OGL/tests/lsan-x11-mesa.supp"
      ${ARG_ENVIRONMENT} ${LARKFEN_XVFB_RUN} -a -s "-screen 0 ${ARG_SCREEN} -noreset" PARENT_SCOPE)
endfunction()

# larkfen_run_on_virtual_display(target [ENVIRONMENT NAME=value...])
# Runs the program (a benchmark's one-iteration test, the discovery and
# cases of GL tests) under larkfen_virtual_display_command. xvfb-run -a
# picks a free display by trying one; two starting at the same moment can
# pick the same one, so the programs on a virtual display take turns.
function(larkfen_run_on_virtual_display target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  larkfen_virtual_display_command(command ENVIRONMENT ${ARG_ENVIRONMENT})
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${command}")
  if(LARKFEN_BUILD_TESTS AND TEST ${target})
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK xvfb)
  endif()
endfunction()

# larkfen_add_gl_tests(name LABEL label SOURCES ... LINKS ... [DEFINES ...]
#                      [ENVIRONMENT NAME=value...] [TIMEOUT seconds] [EXCEPT gtest-filter])
# A GoogleTest program with a main of its own (the application object it
# needs) whose discovery and cases run on the virtual X server; every case
# becomes a CTest test carrying the label, but those that EXCEPT matches
# (a filter of GoogleTest's own names), which the caller adds itself, on a
# screen of another size, say.
function(larkfen_add_gl_tests name)
  if(NOT LARKFEN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;EXCEPT" "SOURCES;LINKS;DEFINES;ENVIRONMENT" ${ARGN})
  larkfen_remember_test_links(${ARG_LINKS} pixels_testsupport)
  add_executable(${name} ${ARG_SOURCES})
  larkfen_test_program_defaults(${name})
  larkfen_schedule_sanitizer_test_environment()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} pixels_testsupport Qt5::Test GTest::gtest GTest::gmock
                        Threads::Threads ${CMAKE_DL_LIBS})
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  larkfen_run_on_virtual_display(${name} ENVIRONMENT
    "LARKFEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data" "LARKFEN_FIXTURES=${LARKFEN_FIXTURES}"
    ${ARG_ENVIRONMENT})
  set(properties LABELS ${ARG_LABEL} RESOURCE_LOCK xvfb)
  if(LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION)
    list(APPEND properties ENVIRONMENT_MODIFICATION ${LARKFEN_SANITIZER_TEST_ENVIRONMENT_MODIFICATION})
  endif()
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  set(filter)
  if(ARG_EXCEPT)
    set(filter TEST_FILTER "-${ARG_EXCEPT}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60 ${filter})
endfunction()

# larkfen_add_japanese_desktop_test(NAME name TARGET program FILTER gtest-filter LABEL label
#                                   [VIRTUAL_DISPLAY] [TIMEOUT seconds] [ENVIRONMENT NAME=value...])
# The cases of a test program that FILTER names, once more as on a Japanese
# desktop: the locale ja_JP.UTF-8, and fontconfig's Japanese fonts first,
# whose sans serif has wider Latin letters than the one the other cases draw
# with; FC_LANG sets that choice where the locale itself was not generated.
# A machine without the locale or the fonts runs them with what it has, and
# they must pass there too. VIRTUAL_DISPLAY runs them on the virtual X server
# (programs of larkfen_add_gl_tests), otherwise offscreen.
function(larkfen_add_japanese_desktop_test)
  if(NOT LARKFEN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "VIRTUAL_DISPLAY" "NAME;TARGET;FILTER;LABEL;TIMEOUT" "ENVIRONMENT" ${ARGN})
  larkfen_schedule_sanitizer_test_environment()
  set(desktop LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 FC_LANG=ja)
  if(ARG_VIRTUAL_DISPLAY)
    larkfen_virtual_display_command(command ENVIRONMENT ${desktop} ${ARG_ENVIRONMENT})
    add_test(NAME ${ARG_NAME} COMMAND ${command} $<TARGET_FILE:${ARG_TARGET}> --gtest_filter=${ARG_FILTER})
    set_tests_properties(${ARG_NAME} PROPERTIES RESOURCE_LOCK xvfb)
  else()
    add_test(NAME ${ARG_NAME} COMMAND $<TARGET_FILE:${ARG_TARGET}> --gtest_filter=${ARG_FILTER})
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${desktop};${ARG_ENVIRONMENT}")
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS ${ARG_LABEL})
  if(ARG_TIMEOUT)
    set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# larkfen_fuzz_seed_folders(<var> folder...)
# The folders as libFuzzer is to get them: libFuzzer reads a folder with all
# the folders inside it, so a folder inside another one of the list (or the
# same folder twice) is left out, or its seeds would load twice. The replay
# reads one level and keeps the full list. Order stays, the corpus first.
function(larkfen_fuzz_seed_folders out)
  set(kept "")
  foreach(folder IN LISTS ARGN)
    cmake_path(NORMAL_PATH folder)
    string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
    set(inside FALSE)
    foreach(other IN LISTS ARGN)
      cmake_path(NORMAL_PATH other)
      string(REGEX REPLACE "(.)/$" "\\1" other "${other}")
      if(NOT other STREQUAL folder)
        cmake_path(IS_PREFIX other "${folder}" NORMALIZE contained)
        if(contained)
          set(inside TRUE)
        endif()
      endif()
    endforeach()
    if(NOT inside AND NOT folder IN_LIST kept)
      list(APPEND kept "${folder}")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# larkfen_add_fuzz_target(FUZZER name REPLAY name LABEL label SOURCES ... LINKS ...
#                         CORPUS folder... [FIXTURES folder...] [REPLAY_FIXTURES folder...]
#                         [DEFINES ...] [ENVIRONMENT ...])
# One harness (LLVMFuzzerTestOneInput), built one of two ways. Under
# LARKFEN_FUZZ it is the libFuzzer program fuzzers/FUZZER of the build
# folder, part of "larkfen_fuzzers" and listed in fuzz-targets.txt for
# scripts/fuzz.sh (a line of its name and corpus folders, tab-separated);
# otherwise it is the replay test REPLAY, which feeds every file of the
# CORPUS folders to the harness. The first folder is the target's own corpus,
# where minimised findings are kept; the others are extra seeds. FIXTURES
# names further seed folders below the public suites (LARKFEN_FIXTURES),
# which the replay leaves out, saying so, where a clone has none.
# REPLAY_FIXTURES names folders of the public suites that only the replay
# reads: files so large or slow to load that libFuzzer, which runs every
# seed before it mutates any, would spend a short run on them alone.
function(larkfen_add_fuzz_target)
  cmake_parse_arguments(ARG "" "FUZZER;REPLAY;LABEL"
                        "SOURCES;LINKS;CORPUS;FIXTURES;REPLAY_FIXTURES;DEFINES;ENVIRONMENT" ${ARGN})
  set(fixture_folders "")
  foreach(folder IN LISTS ARG_FIXTURES)
    list(APPEND fixture_folders ${LARKFEN_FIXTURES}/${folder})
  endforeach()
  set(replay_folders ${fixture_folders})
  foreach(folder IN LISTS ARG_REPLAY_FIXTURES)
    list(APPEND replay_folders ${LARKFEN_FIXTURES}/${folder})
  endforeach()
  # Every build writes the manifest, so that the ordinary test run checks the
  # folders the fuzzing build gives libFuzzer.
  larkfen_fuzz_seed_folders(folders ${ARG_CORPUS} ${fixture_folders})
  string(REPLACE ";" "\t" folders "${folders}")
  set_property(GLOBAL APPEND PROPERTY LARKFEN_FUZZ_MANIFEST "${ARG_FUZZER}\t${folders}")
  if(LARKFEN_FUZZ)
    set(name ${ARG_FUZZER})
  elseif(LARKFEN_BUILD_TESTS)
    set(name ${ARG_REPLAY})
  else()
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  larkfen_target_defaults(${name})
  larkfen_schedule_sanitizer_test_environment()
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  if(LARKFEN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    if(NOT TARGET larkfen_fuzzers)
      add_custom_target(larkfen_fuzzers)
    endif()
    add_dependencies(larkfen_fuzzers ${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers
                                             EXCLUDE_FROM_ALL FALSE)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} tools_fuzz_replay)
    if(replay_folders)
      add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS} --optional ${replay_folders})
    else()
      add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
    if(ARG_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endif()
endfunction()

# larkfen_add_benchmark(name SOURCES ... LINKS ... [OPENCV component...])
# Registered as a one-iteration CTest labelled "benchmark" so that it keeps
# compiling and running; LARKFEN_BENCH_SMOKE lets a benchmark pick small sizes there.
# OPENCV links the named OpenCV components, for a benchmark that times OpenCV
# as its reference: only the benchmark links them, never a library.
function(larkfen_add_benchmark name)
  if(NOT LARKFEN_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;OPENCV" ${ARGN})
  if(ARG_OPENCV)
    find_package(OpenCV REQUIRED COMPONENTS ${ARG_OPENCV})
    list(APPEND ARG_LINKS ${OpenCV_LIBS})
  endif()
  larkfen_remember_test_links(${ARG_LINKS})
  add_executable(${name} ${ARG_SOURCES})
  larkfen_test_program_defaults(${name})
  larkfen_schedule_sanitizer_test_environment()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark Threads::Threads)
  if(ARG_OPENCV)
    target_include_directories(${name} SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  endif()
  if(LARKFEN_BUILD_TESTS)
    add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0)
    set_tests_properties(${name} PROPERTIES LABELS benchmark ENVIRONMENT "LARKFEN_BENCH_SMOKE=1")
  endif()
endfunction()

# larkfen_find_system_python3(<var>)
# The system's own Python 3 (with the Debian-packaged modules that test
# scripts import), found by CMake's Python lookup under the system prefix
# only, never a user's interpreter that comes first on PATH. <var> is left
# empty when there is none.
function(larkfen_find_system_python3 out)
  set(Python3_ROOT_DIR /usr)
  set(Python3_FIND_STRATEGY LOCATION)
  set(Python3_FIND_VIRTUALENV STANDARD)
  set(Python3_FIND_REGISTRY NEVER)
  set(CMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH OFF)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND AND Python3_EXECUTABLE MATCHES "^/usr/")
    set(${out} ${Python3_EXECUTABLE} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
