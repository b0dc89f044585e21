# Shared compile settings and the small functions every folder's CMakeLists uses.
add_library(citybus_options INTERFACE)
target_compile_options(citybus_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-missing-field-initializers -Wold-style-cast -Woverloaded-virtual)
# GCC's -Wconversion: a narrowing of a number (double to float, int to float past 2^24) is
# written out. (Clang's flag of that name also takes in every sign conversion.)
target_compile_options(citybus_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wconversion>)
if(CITYBUS_WERROR)
  target_compile_options(citybus_options INTERFACE -Werror)
endif()
if(CITYBUS_SANITIZE)
  target_compile_options(citybus_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(citybus_options INTERFACE -fsanitize=address,undefined)
endif()
if(CITYBUS_TSAN)
  # -Wno-tsan: the save store reads a memory map shared with other processes after a fence, which
  # this sanitizer does not model (and cannot see the other processes anyway).
  target_compile_options(citybus_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(citybus_options INTERFACE -fsanitize=thread)
endif()
# Programs load every library they link, named or not (the linker's default of dropping
# unreferenced shared libraries is off). Component types no longer depend on it: each layer
# registers them with an explicit call at start-up.
if(EMSCRIPTEN)
  # The web build links statically (wasm-ld has no --as-needed); WebCompat.h fills in the parts
  # of the C++20 library its libc++ lacks.
  # Its clang 14 warns for the coroutine library it has, and takes a sequence that starts its
  # next round (a new, suspended coroutine) for endless recursion; the page's JavaScript inside
  # EM_ASM names its arguments $0, $1.
  target_compile_options(citybus_options INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/include/WebCompat.h>")
  # Exceptions are caught as natively (a bad number in the page's address, a broken file):
  # emscripten's default would end the program at the first throw.
  target_compile_options(citybus_options INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)
  target_link_options(citybus_options INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)
  foreach(flag -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion
          -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
    target_compile_options(citybus_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:${flag}>)
  endforeach()
else()
  target_link_options(citybus_options INTERFACE "LINKER:--no-as-needed")
endif()
# The source tree's root as an include path: only for what stands above the layers (app/, the
# tests, the benchmarks). engine/ and game/ reach headers through their own include trees.
add_library(citybus_source_root INTERFACE)
target_include_directories(citybus_source_root INTERFACE ${PROJECT_SOURCE_DIR})
# The game finds its files beside its own program (engine/platform/InstallLayout), so nothing it
# ships names the source tree: assertions name their files from the tree's root.
target_compile_options(citybus_options INTERFACE "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
# The build tree mirrors the installed layout: build/bin/citybus finds build/share/citybus/content.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/citybus)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/share/citybus/content SYMBOLIC)

# citybus_add_test(NAME LABEL SOURCES... LIBS ...): one GoogleTest program, each test a ctest
# entry with LABEL ("unit" runs under the sanitizer build, "integration" under the plain build).
function(citybus_add_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE citybus_options citybus_source_root GTest::gtest GTest::gmock ${T_LIBS})
  # Tests read their fixtures from the source tree; the game itself never does.
  target_compile_definitions(${name} PRIVATE CITYBUS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # The environment is set on the discovered tests by a file ctest reads after discovery: given to
  # gtest_discover_tests, the list is split on its way through and every variable after the first
  # is read as a property name and dropped.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
    "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state;CITYBUS_SOURCE_DIR=${PROJECT_SOURCE_DIR};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
