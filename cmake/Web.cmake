# The web build, configured through emscripten: `emcmake cmake -S . -B build-web
# -DPENNOW_NATIVE_BUILD=build` (scripts/web-build does this). The engine without its sdl/ folders,
# curl or fontconfig; the GL ES 2 backend on WebGL 1; the browser's platform (engine/platform/web)
# and host (host/web). The pictures, sounds and texts come from a native build's assets/ (the asset
# generator is a native program); host/web/make-site.py assembles the page from both into site/.
set(PENNOW_NATIVE_BUILD "" CACHE PATH "A native build directory holding the built assets/ and content/")
if(NOT PENNOW_NATIVE_BUILD OR NOT IS_DIRECTORY ${PENNOW_NATIVE_BUILD}/assets)
  message(FATAL_ERROR "the web build packs a native build's assets: give -DPENNOW_NATIVE_BUILD=DIR "
                      "(a build directory whose assets/ are built, e.g. ./play's build/)")
endif()
set(PENNOW_ASSETS_DIR ${PENNOW_NATIVE_BUILD}/assets)
set(PENNOW_CONTENT_DIR ${PENNOW_NATIVE_BUILD}/content)
# No threads: the browser's main thread runs everything, HTTP answers arrive between frames.
set(PENNOW_WEB_OPT "-O2" CACHE STRING "Optimisation of the web build's code and link (-O0 builds fastest and keeps the run-time assertions)")
add_compile_options(${PENNOW_WEB_OPT})
# emscripten's clang flags the engine's create/init pattern on purpose; GCC's -Wall does not.
add_compile_options(-Wno-overloaded-virtual)
add_link_options(${PENNOW_WEB_OPT})

# Header-only Debian packages, seen through their own folders only: the system's /usr/include is
# glibc's, not emscripten's.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/PlatformSources.cmake)
# The desktop's backends (SDL, curl) and the phone's stay out.
function(pennow_web_sources out)
  pennow_platform_sources(found "sdl|curl|android" ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

pennow_web_sources(ENGINE_SOURCES engine/base engine/nodes engine/actions engine/core engine/render
                   engine/platform engine/services)
add_library(pennow_engine STATIC ${ENGINE_SOURCES})
target_include_directories(pennow_engine PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(pennow_engine SYSTEM PRIVATE ${WEB_INCLUDE} ${WEB_INCLUDE}/stb)

pennow_web_sources(COMMONLIB_SOURCES commonlib)
add_library(pennow_commonlib STATIC ${COMMONLIB_SOURCES})
target_include_directories(pennow_commonlib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pennow_commonlib PUBLIC pennow_engine)

pennow_web_sources(GAME_SOURCES game)
add_library(pennow_game STATIC ${GAME_SOURCES})
target_link_libraries(pennow_game PUBLIC pennow_commonlib)

pennow_web_sources(HOST_COMMON_SOURCES host/common)
add_library(pennow_host_common STATIC ${HOST_COMMON_SOURCES})
target_link_libraries(pennow_host_common PUBLIC pennow_game)
target_include_directories(pennow_host_common SYSTEM PRIVATE ${WEB_INCLUDE})

# The engine and the game: pennow.js and pennow.wasm.
pennow_web_sources(WEB_HOST_SOURCES host/web)
add_executable(pennow ${WEB_HOST_SOURCES})
target_include_directories(pennow SYSTEM PRIVATE ${WEB_INCLUDE})
target_link_libraries(pennow PRIVATE pennow_host_common)
set_target_properties(pennow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
# The assets are not linked in: host/web/make-site.py packs them (one picture set per device, the
# fonts subset to the texts' characters) and the page loads the packs it needs.
target_link_options(pennow PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  # Nothing evaluated from strings: the page runs under script-src 'self' 'wasm-unsafe-eval'.
  -sDYNAMIC_EXECUTION=0
  -lidbfs.js
  "SHELL:-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','HEAPU8','HEAPF64','addRunDependency','removeRunDependency']")
