# Small helpers so that each unit's CMakeLists.txt stays a few lines.

# The standard library's headers cost most of each source's compile time
# (about 2.3 of the 2.7 s of processor time a source took): they are compiled
# once into a precompiled header that every library, plug-in, test and bench
# takes (-include, so no source changes). Shared code and executables are
# compiled with -fPIC and -fPIE, which a precompiled header must match: there
# is one of each. A source compiled with other flags than the header was
# (a sanitizer switched off for one test) reads the headers as text again.
option(VANTOR_PCH "Precompile the standard library headers every source uses" ON)
# Not <filesystem>: it brings std::quoted, which unqualified calls of our own
# quoted() would meet.
set(VANTOR_PCH_HEADERS
    <algorithm> <array> <charconv> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <cwchar>
    <fstream> <functional> <initializer_list> <iterator> <limits> <map> <memory> <numbers>
    <optional> <set> <sstream> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
if(VANTOR_PCH)
  # ccache caches such compiles only when told that the header's macros and
  # time stamps may be taken as they are.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(sloppiness "$ENV{CCACHE_SLOPPINESS}")
    if(sloppiness)
      string(APPEND sloppiness ",")
    endif()
    string(APPEND sloppiness "pch_defines,time_macros")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
    add_compile_options(-fpch-preprocess)
  endif()
  foreach(kind pic pie)
    add_library(vantor_pch_${kind} OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)
    target_precompile_headers(vantor_pch_${kind} PRIVATE ${VANTOR_PCH_HEADERS})
  endforeach()
  set_target_properties(vantor_pch_pie PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(vantor_pch_pie PRIVATE -fPIE)
endif()

# vantor_precompiled_headers(TARGET): the target's sources take the
# precompiled standard headers.
function(vantor_precompiled_headers target)
  if(NOT VANTOR_PCH)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM vantor_pch_pie)
  else()
    target_precompile_headers(${target} REUSE_FROM vantor_pch_pic)
  endif()
endfunction()

# vantor_library(NAME [SHARED|STATIC] LIBS ...): sources are every .cpp below
# src/ (or below the folder itself), public headers live in include/ (or the
# folder itself).
function(vantor_library name)
  cmake_parse_arguments(A "STATIC" "" "LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT srcs)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    # Not started yet: headers only.
    add_library(${name} INTERFACE)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
      target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    else()
      target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  if(A_STATIC)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} SHARED ${srcs})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  vantor_precompiled_headers(${name})
endfunction()

# vantor_module(NAME LIBS ...): a plug-in loaded by the host at run time
# (build/modules/NAME.so). Its code is also an object library NAME_obj, so
# tests link the plug-in's functions directly without loading the module.
function(vantor_module name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name}_obj OBJECT ${srcs})
  target_include_directories(${name}_obj PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_obj PUBLIC ${A_LIBS})
  vantor_precompiled_headers(${name}_obj)
  add_library(${name} MODULE $<TARGET_OBJECTS:${name}_obj>)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${VANTOR_MODULE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  # The plug-in's own files (message texts, settings, vehicle types, legend
  # definitions, templates) lie beside it, as in an installed product's
  # folder, which the host searches last.
  file(GLOB data CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.txt ${CMAKE_CURRENT_SOURCE_DIR}/*.xml
       ${CMAKE_CURRENT_SOURCE_DIR}/*.dwt ${CMAKE_CURRENT_SOURCE_DIR}/*.dwg ${CMAKE_CURRENT_SOURCE_DIR}/*.dat
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cui)
  list(FILTER data EXCLUDE REGEX "/CMakeLists\\.txt$")
  foreach(file ${data})
    get_filename_component(leaf ${file} NAME)
    configure_file(${file} ${VANTOR_MODULE_DIR}/${leaf} COPYONLY)
  endforeach()
  # The product's plug-ins (not the tests' own modules) make up the main job.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/ARX/")
    set_property(GLOBAL APPEND PROPERTY VANTOR_PLUGINS ${name})
  endif()
endfunction()

# vantor_test(NAME [SERIAL] LIBS ...): one GoogleTest executable from every
# .cpp of the folder; the source folder is the working directory so fixtures
# are found relative to it. Headers of tests/support/ are found by name.
# SERIAL: its tests run while no other test runs (they change what every
# test shares, such as the installed module folder).
function(vantor_test name)
  cmake_parse_arguments(A "SERIAL" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  vantor_precompiled_headers(${name})
  # Scaffolding shared by the tests of several folders.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    VANTOR_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VANTOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VANTOR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VANTOR_MODULE_DIR="${VANTOR_MODULE_DIR}")
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 RUN_SERIAL ${serial})
endfunction()

# vantor_bench(NAME LIBS ...): a Google Benchmark executable (not run by CTest).
function(vantor_bench name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  vantor_precompiled_headers(${name})
endfunction()

# vantor_ezdxf_audit(NAME WRITER target TEST Suite.Name OUT file.dxf
#                    [CHECK file.py] [ARGS ...]): a test where the GoogleTest
# Suite.Name of the writer writes a drawing (to VANTOR_DXF_OUT) and ezdxf, as
# an outside reader, loads and audits it; ARGS are tests/support/ezdxf_audit.py
# options saying what the drawing must hold, CHECK a file beside the caller
# with further checks. The drawing lands in test_output/<folder>/writer/,
# beside the writer run's other files and apart from the plain run's, which
# ctest may run at the same time.
function(vantor_ezdxf_audit name)
  cmake_parse_arguments(A "" "WRITER;TEST;OUT;CHECK" "ARGS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(check)
  if(A_CHECK)
    set(check --check ${CMAKE_CURRENT_SOURCE_DIR}/${A_CHECK})
  endif()
  add_test(NAME ${name}
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/support/ezdxf_audit.py
                   --writer $<TARGET_FILE:${A_WRITER}> --test ${A_TEST}
                   --out ${CMAKE_BINARY_DIR}/test_output/${folder}/writer/${A_OUT}
                   ${check} ${A_ARGS})
endfunction()

# vantor_embed_text(TARGET FILE FUNCTION): FILE (beside the caller, e.g. a
# plug-in's resource script) is compiled into TARGET as the bytes that
# `std::string_view FUNCTION()` returns.
function(vantor_embed_text target file function)
  set(in ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_text.cmake)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DNAME=${function} -P ${script}
    DEPENDS ${in} ${script}
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
