# Writes the app lists from their .in files with the digests of the drawn icons:
#   cmake -DSOURCE=content/wendlow/app_info -DOUT=build/content/wendlow/app_info -P lists.cmake
# Each @MD5_INDEX@ becomes the upper-case MD5 of OUT/app_icon_INDEX.png.
file(GLOB icons "${OUT}/app_icon_*.png")
foreach(icon IN LISTS icons)
  get_filename_component(name "${icon}" NAME_WE)
  string(REPLACE "app_icon_" "" index "${name}")
  file(MD5 "${icon}" digest)
  string(TOUPPER "${digest}" digest)
  set("MD5_${index}" "${digest}")
endforeach()
foreach(list app_info_list_old.txt app_info_list.txt)
  configure_file("${SOURCE}/${list}.in" "${OUT}/${list}" @ONLY)
  file(READ "${OUT}/${list}" written)
  if(written MATCHES "@MD5_")
    message(FATAL_ERROR "${list}: an app names an icon the asset generator does not draw")
  endif()
endforeach()
