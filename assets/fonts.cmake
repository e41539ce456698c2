# The font rules (fontconfig) that map the texts' font name to the game's rounded faces.
set(fonts_src ${CMAKE_CURRENT_SOURCE_DIR}/fonts/fonts.conf)
set(fonts_dst ${PENNOW_ASSETS_DIR}/fonts.conf)
add_custom_command(
  OUTPUT ${fonts_dst}
  COMMAND ${CMAKE_COMMAND} -E copy ${fonts_src} ${fonts_dst}
  DEPENDS ${fonts_src}
  COMMENT "Copying fonts/fonts.conf"
  VERBATIM)
add_custom_target(pennow_assets_fonts DEPENDS ${fonts_dst})
add_dependencies(pennow_assets pennow_assets_fonts)
