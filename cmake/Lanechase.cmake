# Shared warning set for every target of the project.
add_library(lanechase_warnings INTERFACE)
target_compile_options(lanechase_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>
  # GCC 12 reports "literal" + std::string at -O2 as an overlapping memcpy inside libstdc++
  # (a known false positive); clang still checks the same code.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

# lanechase_add_library(name dir): one static library made of every source under dir.
function(lanechase_add_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE lanechase_warnings)
endfunction()

# lanechase_add_test_suite(name label dir libs...): one gtest executable for the sources
# under dir, each test registered with CTest under the given label. Sources in a render/
# folder go to a second executable labelled "render", since those need a GL context.
function(lanechase_add_test_suite name label dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  # Matched on the path below dir, so a checkout that sits in a "render" folder still works.
  set(render_sources "")
  set(plain_sources "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${dir}" "${source}")
    if(relative MATCHES "(^|/)render/")
      list(APPEND render_sources "${source}")
    else()
      list(APPEND plain_sources "${source}")
    endif()
  endforeach()
  set(sources ${plain_sources})
  _lanechase_test_executable(${name} ${label} "${sources}" ${ARGN})
  _lanechase_test_executable(${name}_render render "${render_sources}" ${ARGN})
endfunction()

function(_lanechase_test_executable name label sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock
    lanechase_warnings)
  target_compile_definitions(${name} PRIVATE LANECHASE_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
    LANECHASE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(label STREQUAL "render" OR label STREQUAL "e2e")
    target_sources(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/GlSanitizerOptions.cpp")
  endif()
  # SDL's offscreen video and dummy audio drivers come from the test presets' environment.
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
endfunction()
