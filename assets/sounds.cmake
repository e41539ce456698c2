# Sound cues: pennow-soundgen synthesises se00.ogg .. se12.ogg from sounds/cues.txt into the built
# assets. Naming the cues makes a cue missing from the recipe a build error, not a silent gap.
set(PENNOW_SOUND_CUES se00 se01 se02 se03 se04 se05 se06 se07 se08 se09 se10 se11 se12)
set(PENNOW_SOUND_RECIPE ${CMAKE_CURRENT_SOURCE_DIR}/sounds/cues.txt)
list(TRANSFORM PENNOW_SOUND_CUES PREPEND ${PENNOW_ASSETS_DIR}/ OUTPUT_VARIABLE sound_files)
list(TRANSFORM sound_files APPEND .ogg)

add_custom_command(
  OUTPUT ${sound_files}
  COMMAND pennow-soundgen ${PENNOW_SOUND_RECIPE} ${PENNOW_ASSETS_DIR} ${PENNOW_SOUND_CUES}
  DEPENDS ${PENNOW_SOUND_RECIPE} pennow-soundgen
  COMMENT "Synthesising the sound cues"
  VERBATIM)
add_custom_target(pennow_sounds DEPENDS ${sound_files})
add_dependencies(pennow_assets pennow_sounds)
