# Run by CPack on the Debian package's staging tree, after the install and before packing:
# Debian keeps games in /usr/games (the game finds share/citybus from there just the same), and
# takes the DejaVu fonts from fonts-dejavu-core rather than from a second copy.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT EXISTS ${root}/bin/citybus)
  message(FATAL_ERROR "DebianStaging: no usr/bin/citybus in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/citybus ${root}/games/citybus)
file(REMOVE_RECURSE ${root}/bin)
file(GLOB fonts ${root}/share/citybus/fonts/*.ttf)
foreach(font ${fonts})
  get_filename_component(name ${font} NAME)
  file(REMOVE ${font})
  file(CREATE_LINK ../../fonts/truetype/dejavu/${name} ${font} SYMBOLIC)
endforeach()
