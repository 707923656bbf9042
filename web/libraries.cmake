# The libraries of the web build, from the prefix scripts/web-libs fills (passed as
# CMAKE_FIND_ROOT_PATH, the only place emscripten's toolchain looks). They take the
# names the desktop build finds them by, so the engine's targets read the same in both.

# The toolchain appends emscripten's own folders; ours is the first.
list(GET CMAKE_FIND_ROOT_PATH 0 CROSSTOWN_WEB_PREFIX)
if(NOT EXISTS "${CROSSTOWN_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "The web libraries are missing under '${CROSSTOWN_WEB_PREFIX}': run scripts/web-libs, "
                      "then configure with -DCMAKE_FIND_ROOT_PATH=<the prefix it prints> (scripts/web does both)")
endif()

# One thread on the page: the scene loads and the ad network run on it (see
# platform/core/scene_manager.cpp and platform/ads/ad_worker.cpp).
add_compile_definitions(CROSSTOWN_NO_THREADS)
set(CROSSTOWN_THREADS OFF)  # the same choice, for the parts of the build that ask the option

find_package(box2d REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

# The header-only libraries, copied into the prefix by scripts/web-libs (the system's
# include folder never joins a web compile: its headers are for the desktop's libc).
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${CROSSTOWN_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${CROSSTOWN_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED)

# The SDL2 family under the name the desktop build gets from pkg-config. The include
# folder comes first: emscripten's own include path holds the SDL1 headers.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${CROSSTOWN_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
                                                SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)

# CLI11 throws to report a bad option: the page needs C++ exceptions on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
