# Every dependency comes from a Debian package (see scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Bullet's CMake config defines no target, so pkg-config it is.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# libstb already holds the implementations; never define STB_*_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# HMAC-SHA256 for the device identifier the save file is keyed with.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(tweeny INTERFACE)
target_include_directories(tweeny SYSTEM INTERFACE "${TWEENY_INCLUDE_DIR}")

if(LANECHASE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(LANECHASE_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
