# The .cpp files below the given folders of the tree for a build of one platform, without the
# backend folders it does not build (`skip`: folder names as a regex alternation, "sdl|curl|web").
function(pennow_platform_sources out skip)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/(${skip})/")
    list(TRANSFORM found PREPEND ${PROJECT_SOURCE_DIR}/)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
