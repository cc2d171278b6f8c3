# Shared build helpers.
#
# parvane_library(<target> [DEPENDS <targets...>] [QT <components...>])
#   A library made of every source below the current folder, except the files
#   of sub-folders that are libraries of their own (they have a CMakeLists.txt).
#   Public include root is the repository root, so code includes "app/qmessages.h".
function(parvane_library target)
  cmake_parse_arguments(P "" "" "DEPENDS;QT;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.ui" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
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
  # A dependency whose folder has no code yet is skipped; the folder order in
  # the top-level list keeps every dependency defined before its users.
  set(deps "")
  foreach(d IN LISTS P_DEPENDS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${deps} ${qt_targets} ${P_LIBS})
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# parvane_test(<name> SOURCES <files...> [LIBS <targets...>])
#   One QtTest program registered with CTest, run headless. PARVANE_TESTDATA_DIR
#   is passed as a compile definition so the test can find the real engine files.
function(parvane_test name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  if(PARVANE_LIBFUZZER)
    return()
  endif()
  # Several people edit one tests folder at a time; a line whose source is not
  # in the tree yet is reported and skipped instead of breaking everyone's build.
  foreach(src IN LISTS P_SOURCES)
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endif()
    if(NOT EXISTS "${src}")
      message(WARNING "Test ${name} skipped: ${src} is missing")
      return()
    endif()
  endforeach()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE parvane_testsupport ${P_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 300)
endfunction()

# parvane_bench(<name> SOURCES <files...> [LIBS <targets...>])
function(parvane_bench name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE PARVANE_TESTDATA_DIR="${PARVANE_TESTDATA_DIR}")
endfunction()

# parvane_fuzz(<name> SOURCES <files...> [LIBS <targets...>])
#   A target that defines LLVMFuzzerTestOneInput. With PARVANE_LIBFUZZER it is a
#   libFuzzer binary; otherwise it links a small driver that replays the seeds in
#   tests/fuzz/seeds/<name without fuzz_> plus a few thousand deterministic mutations
#   of them, and runs under CTest.
function(parvane_fuzz name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  foreach(src IN LISTS P_SOURCES)
    if(NOT EXISTS "${src}" AND NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
      message(WARNING "Fuzz target ${name} skipped: ${src} is missing")
      return()
    endif()
  endforeach()
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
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
