# Runs at install time, where CMAKE_INSTALL_PREFIX is the prefix actually installed to (also with
# `cmake --install --prefix ~/.local`). Expects PELK_APP_ID, PELK_DATADIR, PELK_BINDIR, PELK_STAGING_DIR,
# PELK_SERVICE_TEMPLATE and PELK_DESKTOP_TEMPLATE from the install rule that includes it.

# The D-Bus service file names the installed program, so it is written for this prefix.
if(IS_ABSOLUTE "${PELK_BINDIR}")
  set(PELK_SERVICE_BINDIR "${PELK_BINDIR}")
else()
  set(PELK_SERVICE_BINDIR "${CMAKE_INSTALL_PREFIX}/${PELK_BINDIR}")
endif()
# One staging folder per destination, so that installs to different places may run at once.
string(MD5 _pelk_destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(_pelk_service "${PELK_STAGING_DIR}/${_pelk_destination}/${PELK_APP_ID}.service")
configure_file("${PELK_SERVICE_TEMPLATE}" "${_pelk_service}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${PELK_DATADIR}/dbus-1/services" TYPE FILE
     FILES "${_pelk_service}")

# The desktop entry's Exec line names the program as a desktop-entry argument: quoted when it holds
# a character the Exec key reserves, with "%" doubled.
set(PELK_EXEC_PROGRAM "${PELK_SERVICE_BINDIR}/pelklink")
string(REPLACE "%" "%%" PELK_EXEC_PROGRAM "${PELK_EXEC_PROGRAM}")
if(PELK_EXEC_PROGRAM MATCHES "[ \t\"'\\><~|&;$*?#()`]")
  # Inside quotes "\", "\"", "`" and "$" take a backslash, itself written twice in the file.
  string(REPLACE "\\" "\\\\\\\\" PELK_EXEC_PROGRAM "${PELK_EXEC_PROGRAM}")
  string(REGEX REPLACE "([\"`$])" "\\\\\\\\\\1" PELK_EXEC_PROGRAM "${PELK_EXEC_PROGRAM}")
  set(PELK_EXEC_PROGRAM "\"${PELK_EXEC_PROGRAM}\"")
endif()
set(_pelk_entry "${PELK_STAGING_DIR}/${_pelk_destination}/${PELK_APP_ID}.desktop")
configure_file("${PELK_DESKTOP_TEMPLATE}" "${_pelk_entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${PELK_DATADIR}/applications" TYPE FILE
     FILES "${_pelk_entry}")

# Registering the URL handler is for this machine; a staged package install leaves it to the package.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(_pelk_apps "${CMAKE_INSTALL_PREFIX}/${PELK_DATADIR}/applications")
find_program(_pelk_update_desktop_database update-desktop-database)
if(_pelk_update_desktop_database)
  execute_process(COMMAND "${_pelk_update_desktop_database}" -q "${_pelk_apps}"
                  RESULT_VARIABLE _pelk_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT _pelk_result EQUAL 0)
    message(STATUS "update-desktop-database ${_pelk_apps} failed (${_pelk_result}); continuing")
  endif()
endif()
find_program(_pelk_xdg_mime xdg-mime)
if(_pelk_xdg_mime)
  execute_process(COMMAND "${_pelk_xdg_mime}" default "${PELK_APP_ID}.desktop" x-scheme-handler/pelklink
                  RESULT_VARIABLE _pelk_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT _pelk_result EQUAL 0)
    message(STATUS "xdg-mime could not make Pelk Link the pelklink: handler (${_pelk_result}); continuing")
  endif()
endif()
