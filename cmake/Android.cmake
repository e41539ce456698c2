# The Android library libpennow.so alone: the engine without its sdl/, curl/ and web/ folders,
# with the android/ backends (pictures by stb_image, texts, sound, HTTP and the packaged files
# through the Java host), commonlib, the game and host/jni. Chosen by the NDK's toolchain file, or
# on a Linux machine with -DPENNOW_PLATFORM=android (the host tests build it so and drive it from
# a JDK). The pictures, sounds and texts come from a native build's assets/ (the asset generator
# is a native program); they are staged with the texts' fonts into this build's assets/.
set(PENNOW_NATIVE_BUILD "" CACHE PATH "A native build directory holding the built assets/ and content/")
if(NOT PENNOW_NATIVE_BUILD OR NOT IS_DIRECTORY ${PENNOW_NATIVE_BUILD}/assets)
  message(FATAL_ERROR "the android build packs a native build's assets: give -DPENNOW_NATIVE_BUILD=DIR "
                      "(a build directory whose assets/ are built, e.g. ./play's build/)")
endif()
set(PENNOW_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(PENNOW_CONTENT_DIR ${PENNOW_NATIVE_BUILD}/content)

# GCC 12 at -O2 reports the standard library's own inlined copies as overflowing (see the desktop).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict> $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang flags the engine's create/init pattern on purpose; GCC's -Wall does not.
  add_compile_options(-Wno-overloaded-virtual)
endif()
add_compile_definitions(PENNOW_PLATFORM_ANDROID=1)

# Only the phone's backends: the desktop's (SDL, curl) and the browser's stay out.
include(${PROJECT_SOURCE_DIR}/cmake/PlatformSources.cmake)
set(PENNOW_SKIP "sdl|curl|web")
pennow_platform_sources(ENGINE_SOURCES ${PENNOW_SKIP} engine/base engine/nodes engine/actions engine/core engine/render
                       engine/platform engine/services)
# The web's picture file reader is stb_image alone, nothing of the browser.
list(APPEND ENGINE_SOURCES ${PROJECT_SOURCE_DIR}/engine/render/web/ImageWeb.cpp)
add_library(pennow_engine STATIC ${ENGINE_SOURCES})
target_include_directories(pennow_engine PUBLIC ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(pennow_engine PUBLIC Threads::Threads)
# stb's headers: Debian's package here; for the NDK, give -DPENNOW_STB_INCLUDE=DIR (its stb/ folder).
find_path(PENNOW_STB_INCLUDE stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH)
if(NOT PENNOW_STB_INCLUDE)
  message(FATAL_ERROR "stb_image.h not found: give -DPENNOW_STB_INCLUDE=DIR")
endif()
target_include_directories(pennow_engine SYSTEM PRIVATE ${PENNOW_STB_INCLUDE})
if(CMAKE_SYSTEM_NAME STREQUAL "Android")
  find_library(PENNOW_GLESV2 GLESv2 REQUIRED)
  find_library(PENNOW_EGL EGL REQUIRED)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GLESV2 REQUIRED glesv2)
  pkg_check_modules(EGL REQUIRED egl)
  find_library(PENNOW_GLESV2 NAMES ${GLESV2_LIBRARIES} HINTS ${GLESV2_LIBRARY_DIRS} REQUIRED)
  find_library(PENNOW_EGL NAMES ${EGL_LIBRARIES} HINTS ${EGL_LIBRARY_DIRS} REQUIRED)
endif()
target_link_libraries(pennow_engine PRIVATE ${PENNOW_GLESV2})

pennow_platform_sources(COMMONLIB_SOURCES ${PENNOW_SKIP} commonlib)
add_library(pennow_commonlib STATIC ${COMMONLIB_SOURCES})
target_include_directories(pennow_commonlib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pennow_commonlib PUBLIC pennow_engine)

pennow_platform_sources(GAME_SOURCES ${PENNOW_SKIP} game)
add_library(pennow_game STATIC ${GAME_SOURCES})
target_link_libraries(pennow_game PUBLIC pennow_commonlib)

# The assets as the app packs them: the native build's, with the two faces fonts.conf names in
# fonts/ beside it (a phone has neither).
set(PENNOW_FONT_FILES /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
                      /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)
foreach(font ${PENNOW_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: scripts/setup installs the fonts")
  endif()
endforeach()
add_custom_target(pennow_assets ALL
  COMMAND ${CMAKE_COMMAND} -DFROM=${PENNOW_NATIVE_BUILD}/assets -DTO=${PENNOW_ASSETS_DIR}
          "-DFONTS=${PENNOW_FONT_FILES}" -P ${PROJECT_SOURCE_DIR}/cmake/StageAssets.cmake
  COMMENT "Staging the assets and fonts into ${PENNOW_ASSETS_DIR}"
  VERBATIM)

add_subdirectory(host/jni)
