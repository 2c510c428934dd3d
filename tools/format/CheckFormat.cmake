# Fails, naming each file, when a C++ source or header of the tree differs from
# what the pinned clang-format makes of it. Run `clang-format-14 -i FILE` on a
# named file to put it in order.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format-14 was not found; scripts/setup.sh installs it")
endif()

set(folders app blend color DataView document filedialog formats gui pixels publish raster retouch style tools)
set(files)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(APPEND files ${found})
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files found below ${SOURCE_DIR}")
endif()

# clang-format takes many files at once; batches keep the command line short.
set(deviating)
set(batch)
set(size 0)
foreach(file IN LISTS files)
  list(APPEND batch "${file}")
  math(EXPR size "${size} + 1")
  if(size EQUAL 200)
    execute_process(COMMAND "${CLANG_FORMAT}" --dry-run ${batch}
                    ERROR_VARIABLE report RESULT_VARIABLE result)
    string(APPEND deviating "${report}")
    set(batch)
    set(size 0)
  endif()
endforeach()
if(batch)
  execute_process(COMMAND "${CLANG_FORMAT}" --dry-run ${batch}
                  ERROR_VARIABLE report RESULT_VARIABLE result)
  string(APPEND deviating "${report}")
endif()

string(REGEX MATCHALL "[^\n]+: warning: code should be clang-formatted" lines "${deviating}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: warning: code should be clang-formatted.*" "" name "${line}")
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${name}")
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names bad)
if(bad GREATER 0)
  list(JOIN names "\n  " shown)
  message(FATAL_ERROR "${bad} of ${count} files differ from clang-format-14:\n  ${shown}")
endif()
message(STATUS "all ${count} C++ files are formatted")
