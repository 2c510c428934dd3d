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
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TsanQtPoolThreads.cpp)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=prctl)
  endif()
endfunction()

# larkfen_add_library(name SOURCES ... LINKS ...)
function(larkfen_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} ${LARKFEN_LIBRARY_TYPE} ${ARG_SOURCES})
  larkfen_target_defaults(${name})
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  # Remembered for the layering check's manifest: name, folder, links.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "," links "${ARG_LINKS}")
  set_property(GLOBAL APPEND PROPERTY LARKFEN_LIBRARY_MANIFEST "${name}\;${folder}\;${links}")
  set_property(GLOBAL APPEND PROPERTY LARKFEN_LIBRARY_FOLDERS ${folder})
  # Where it is built, for an installed program that links it as a shared object.
  set_property(GLOBAL APPEND PROPERTY LARKFEN_LIBRARY_BINARY_DIRS ${CMAKE_CURRENT_BINARY_DIR})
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

# larkfen_add_tests(name LABEL label [LABELS extra... [LABELS_MATCH regex] [LABELS_EXCEPT regex]] SOURCES ... LINKS ...)
# One GoogleTest executable; every test case becomes a CTest test carrying the
# label. The extra labels ("threads" for tests that start threads) go to every
# test, or with LABELS_MATCH only to the tests whose name matches the regex;
# LABELS_EXCEPT keeps them off the tests whose name matches its regex.
function(larkfen_add_tests name)
  if(NOT LARKFEN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;LABELS_MATCH;LABELS_EXCEPT" "LABELS;SOURCES;LINKS" ${ARGN})
  larkfen_remember_test_links(${ARG_LINKS})
  add_executable(${name} ${ARG_SOURCES})
  larkfen_test_program_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  set(labels ${ARG_LABEL} ${ARG_LABELS})
  set(environment "QT_QPA_PLATFORM=offscreen;LARKFEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data;LARKFEN_FIXTURES=${PROJECT_SOURCE_DIR}/../shared/fixtures")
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
  if(ARG_LABELS)
    string(APPEND text "  foreach(test IN LISTS ${name}_TESTS)\n    if(test MATCHES [==[${ARG_LABELS_MATCH}]==] AND NOT test MATCHES [==[${ARG_LABELS_EXCEPT}]==])\n"
                       "      set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${labels}]==])\n    endif()\n  endforeach()\n")
  endif()
  string(APPEND text "endif()\n")
  file(WRITE ${script}.tmp "${text}")
  file(COPY_FILE ${script}.tmp ${script} ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# larkfen_add_fuzz_target(FUZZER name REPLAY name LABEL label SOURCES ... LINKS ...
#                         CORPUS folder... [DEFINES ...] [ENVIRONMENT ...])
# One harness (LLVMFuzzerTestOneInput), built one of two ways. Under
# LARKFEN_FUZZ it is the libFuzzer program fuzzers/FUZZER of the build
# folder, part of "larkfen_fuzzers" and listed in fuzz-targets.txt for
# scripts/fuzz.sh (a line of its name and corpus folders, tab-separated);
# otherwise it is the replay test REPLAY, which feeds every file of the
# CORPUS folders to the harness. The first folder is the target's own corpus,
# where minimised findings are kept; the others are extra seeds.
function(larkfen_add_fuzz_target)
  cmake_parse_arguments(ARG "" "FUZZER;REPLAY;LABEL" "SOURCES;LINKS;CORPUS;DEFINES;ENVIRONMENT" ${ARGN})
  if(LARKFEN_FUZZ)
    set(name ${ARG_FUZZER})
  elseif(LARKFEN_BUILD_TESTS)
    set(name ${ARG_REPLAY})
  else()
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  larkfen_target_defaults(${name})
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
    string(REPLACE ";" "\t" folders "${ARG_CORPUS}")
    set_property(GLOBAL APPEND PROPERTY LARKFEN_FUZZ_MANIFEST "${name}\t${folders}")
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} tools_fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
    if(ARG_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endif()
endfunction()

# larkfen_add_benchmark(name SOURCES ... LINKS ...)
# Registered as a one-iteration CTest labelled "benchmark" so that it keeps
# compiling and running; LARKFEN_BENCH_SMOKE lets a benchmark pick small sizes there.
function(larkfen_add_benchmark name)
  if(NOT LARKFEN_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  larkfen_remember_test_links(${ARG_LINKS})
  add_executable(${name} ${ARG_SOURCES})
  larkfen_test_program_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark Threads::Threads)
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
