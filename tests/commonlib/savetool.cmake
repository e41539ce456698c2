# The save tests: the game's record (CSettings lives in the game layer), JSON, and the save
# inspector pennow-save, run from the tests. The asset tools may be off, so the inspector is
# configured here when the tools folder did not already do it.
if(NOT TARGET commonlib_tests)
  return()
endif()
if(NOT TARGET pennow-save)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/savetool ${PROJECT_BINARY_DIR}/tools/savetool)
endif()
find_package(nlohmann_json REQUIRED)
target_link_libraries(commonlib_tests PRIVATE pennow_game nlohmann_json::nlohmann_json)
add_dependencies(commonlib_tests pennow-save)
target_compile_definitions(commonlib_tests PRIVATE PENNOW_SAVE_TOOL="$<TARGET_FILE:pennow-save>")
