# Shared build helpers.
#
# parvane_library(<target> [FOLDERS <sub-folders...>] [DEPENDS <targets...>] [QT <components...>]
#                 [LIBS <link items...>])
#   A library made of every source below the current folder (or below the
#   FOLDERS given, when one folder holds two layers), except the files of
#   sub-folders that are libraries of their own (they have a CMakeLists.txt).
#   Public include root is the repository root, so code includes "core/base/qmessages.h".
#   Every DEPENDS name must be a library defined before it: a typo or a wrong
#   order stops the configure step instead of dropping the dependency.
function(parvane_library target)
  cmake_parse_arguments(P "" "" "FOLDERS;DEPENDS;QT;LIBS" ${ARGN})
  if(P_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "parvane_library(${target}): unknown arguments ${P_UNPARSED_ARGUMENTS}")
  endif()
  set(roots "")
  if(P_FOLDERS)
    foreach(f IN LISTS P_FOLDERS)
      if(NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
        message(FATAL_ERROR "parvane_library(${target}): folder ${CMAKE_CURRENT_SOURCE_DIR}/${f} does not exist")
      endif()
      list(APPEND roots "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
    endforeach()
  else()
    set(roots "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(sources "")
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${root}/*.cpp" "${root}/*.h" "${root}/*.ui" "${root}/*.qrc")
    list(APPEND sources ${found})
  endforeach()
  file(GLOB_RECURSE sublists "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(sub IN LISTS sublists)
    get_filename_component(subdir "${sub}" DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
  set(qt_targets Qt6::Core)
  foreach(c IN LISTS P_QT)
    list(APPEND qt_targets Qt6::${c})
  endforeach()
  parvane_require_targets("parvane_library(${target})" ${P_DEPENDS})
  target_link_libraries(${target} PUBLIC ${P_DEPENDS} ${qt_targets} ${P_LIBS})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${roots}")
endfunction()

# parvane_require_targets(<what> <names...>)
#   Stops the configure step naming every name that is not a target defined so far.
function(parvane_require_targets what)
  foreach(d IN LISTS ARGN)
    if(NOT TARGET ${d})
      message(FATAL_ERROR "${what}: unknown dependency ${d} (not a target, or defined after its user)")
    endif()
  endforeach()
endfunction()

# parvane_test(<name> SOURCES <files...> [LIBS <targets...>] [FORMS_FROM <folder>])
#   One QtTest program registered with CTest, run headless. PARVANE_TESTDATA_DIR
#   is passed as a compile definition so the test can find the real engine files.
#   FORMS_FROM lets the test include the ui_*.h of a source folder's forms.
function(parvane_test name)
  cmake_parse_arguments(P "" "FORMS_FROM" "SOURCES;LIBS" ${ARGN})
  if(PARVANE_LIBFUZZER)
    return()
  endif()
  parvane_require_sources("Test ${name}" ${P_SOURCES})
  parvane_require_targets("Test ${name}" ${P_LIBS})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE parvane_testsupport ${P_LIBS} Qt6::Test)
  if(P_FORMS_FROM)
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${CMAKE_SOURCE_DIR}/${P_FORMS_FROM}")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 300)
endfunction()

# parvane_framed_test(<name> PROGRAM <test target> [ARGS <test functions...>] [ENVIRONMENT <var=value...>])
#   The test program on a virtual display beside the openbox window manager
#   (tests/interface/withwindowmanager.sh), one at a time. Nothing where the
#   program is not built (the fuzz build has no test programs) or where xvfb-run
#   or openbox is missing.
function(parvane_framed_test name)
  cmake_parse_arguments(P "" "PROGRAM" "ARGS;ENVIRONMENT" ${ARGN})
  find_program(XVFB_RUN xvfb-run)
  find_program(OPENBOX openbox)
  if(NOT TARGET ${P_PROGRAM} OR NOT XVFB_RUN OR NOT OPENBOX)
    return()
  endif()
  add_test(NAME ${name} COMMAND "${CMAKE_SOURCE_DIR}/tests/interface/withwindowmanager.sh"
                                $<TARGET_FILE:${P_PROGRAM}> ${P_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
  if(P_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${P_ENVIRONMENT}")
  endif()
endfunction()

# parvane_require_sources(<what> <files...>)
#   Stops the configure step naming the first listed source that is not in the tree.
function(parvane_require_sources what)
  foreach(src IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(NOT EXISTS "${src}")
      message(FATAL_ERROR "${what}: source ${src} is missing")
    endif()
  endforeach()
endfunction()

# parvane_bench(<name> SOURCES <files...> [LIBS <targets...>])
function(parvane_bench name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  parvane_require_sources("Benchmark ${name}" ${P_SOURCES})
  parvane_require_targets("Benchmark ${name}" ${P_LIBS})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} benchmark::benchmark)
  # The source folder, for data/: __FILE__ is relative under ccache's base folder.
  target_compile_definitions(${name} PRIVATE PARVANE_TESTDATA_DIR="${PARVANE_TESTDATA_DIR}"
                                             PARVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# parvane_fuzz(<name> SOURCES <files...> [LIBS <targets...>])
#   A target that defines LLVMFuzzerTestOneInput. With PARVANE_LIBFUZZER it is a
#   libFuzzer binary; otherwise it links a small driver that replays the seeds in
#   tests/fuzz/seeds/<name without fuzz_> plus a few thousand deterministic mutations
#   of them, and runs under CTest.
function(parvane_fuzz name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  parvane_require_sources("Fuzz target ${name}" ${P_SOURCES})
  parvane_require_targets("Fuzz target ${name}" ${P_LIBS})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_compile_definitions(${name} PRIVATE PARVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  string(REGEX REPLACE "^fuzz_" "" seedname "${name}")
  set(seeds "${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${seedname}")
  if(PARVANE_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all ${name})
  else()
    target_sources(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests/fuzz/replay_driver.cpp")
    add_test(NAME ${name} COMMAND ${name} "${seeds}" 3000)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  endif()
endfunction()
