# Run by CPack on the staged files before the Debian package is made: the
# programs lose the sections Debian counts as unneeded; Debian keeps the
# programs of games, and a game's own tools, in /usr/games. From
# there the game finds its data in ../share/kestrom beside its program too.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
foreach(program kestrom kestrom-headless kestrom-epconv)
  if(EXISTS ${usr}/bin/${program} AND CPACK_KESTROM_STRIP)
    execute_process(COMMAND ${CPACK_KESTROM_STRIP} --remove-section=.comment
                            --remove-section=.note ${usr}/bin/${program}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(EXISTS ${usr}/bin/${program})
    file(MAKE_DIRECTORY ${usr}/games)
    file(RENAME ${usr}/bin/${program} ${usr}/games/${program})
  endif()
endforeach()
file(GLOB left ${usr}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${usr}/bin)
endif()
