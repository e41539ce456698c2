# Pictures: pennow-assetgen draws every picture into the assets directory at 1x and into
# its hd/ folder at twice the size. The drawing lives in the tool; any source files kept in
# pictures/ are inputs too, so that editing them redraws. The words the pictures carry come from
# the strings files; a picture with words has a variant for Japanese (main-ja.png).
set(PENNOW_PICTURE_FILES main.png main-ja.png main_char.png main_event_char.png window_red.png Default.png
    loading.png)
set(pennow_picture_outputs)
foreach(picture IN LISTS PENNOW_PICTURE_FILES)
  list(APPEND pennow_picture_outputs ${PENNOW_ASSETS_DIR}/${picture} ${PENNOW_ASSETS_DIR}/hd/${picture})
endforeach()
file(GLOB_RECURSE pennow_picture_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pictures/*)
add_custom_command(
  OUTPUT ${pennow_picture_outputs}
  COMMAND pennow-assetgen --strings ${CMAKE_CURRENT_SOURCE_DIR}/strings --out ${PENNOW_ASSETS_DIR}
  DEPENDS pennow-assetgen ${pennow_picture_sources} ${CMAKE_CURRENT_SOURCE_DIR}/strings/values/strings.xml
          ${CMAKE_CURRENT_SOURCE_DIR}/strings/values-ja/strings.xml
  COMMENT "Drawing the pictures into ${PENNOW_ASSETS_DIR}"
  VERBATIM)
add_custom_target(pennow_pictures DEPENDS ${pennow_picture_outputs})
add_dependencies(pennow_assets pennow_pictures)
