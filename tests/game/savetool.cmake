# The save tests: JSON and the save inspector pennow-save, run from the tests. The asset tools may
# be off, so the inspector is configured here when the tools folder did not already do it.
if(NOT TARGET game_tests)
  return()
endif()
if(NOT TARGET pennow-save)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/savetool ${PROJECT_BINARY_DIR}/tools/savetool)
endif()
find_package(nlohmann_json REQUIRED)
target_link_libraries(game_tests PRIVATE nlohmann_json::nlohmann_json)
add_dependencies(game_tests pennow-save)
target_compile_definitions(game_tests PRIVATE PENNOW_SAVE_TOOL="$<TARGET_FILE:pennow-save>")
