# Localised texts: the host reads them from the built assets, so the two strings files are
# copied there; a change to either source re-copies it.
set(PENNOW_STRINGS_LANGS values values-ja)
set(strings_outputs)
foreach(lang IN LISTS PENNOW_STRINGS_LANGS)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/strings/${lang}/strings.xml)
  set(dst ${PENNOW_ASSETS_DIR}/strings/${lang}/strings.xml)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PENNOW_ASSETS_DIR}/strings/${lang}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Copying strings/${lang}/strings.xml"
    VERBATIM)
  list(APPEND strings_outputs ${dst})
endforeach()
add_custom_target(pennow_assets_strings DEPENDS ${strings_outputs})
add_dependencies(pennow_assets pennow_assets_strings)
