# cmake -DFROM=assets -DTO=dir -DFONTS="a.ttf;b.ttf" -P StageAssets.cmake: the built assets (their
# pictures, sounds, texts and font rules, none of the build's own files) and the fonts in TO/fonts.
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*.png ${FROM}/*.ogg ${FROM}/*.xml ${FROM}/*.conf)
list(FILTER files EXCLUDE REGEX "(^|/)CMakeFiles/")
foreach(f ${files})
  get_filename_component(dir ${TO}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FROM}/${f} ${TO}/${f} ONLY_IF_DIFFERENT)
endforeach()
file(MAKE_DIRECTORY ${TO}/fonts)
foreach(font ${FONTS})
  get_filename_component(name ${font} NAME)
  file(COPY_FILE ${font} ${TO}/fonts/${name} ONLY_IF_DIFFERENT)
endforeach()
