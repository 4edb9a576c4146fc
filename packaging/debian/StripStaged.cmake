# Runs in CPack once the files are staged: strips every shared object and program the way Debian
# packages ship them (no debugging symbols, no .comment or .note sections).
file(GLOB_RECURSE _pelk_staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(_pelk_file IN LISTS _pelk_staged)
  if(IS_SYMLINK "${_pelk_file}")
    continue()
  endif()
  file(READ "${_pelk_file}" _pelk_magic LIMIT 4 HEX)
  if(NOT _pelk_magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND strip --strip-unneeded --remove-section=.comment --remove-section=.note
                          "${_pelk_file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
