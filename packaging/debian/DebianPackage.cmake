# The Debian package: `cpack -G DEB` in the build folder writes pelklink_<version>_<arch>.deb.
# Included from the top-level list once every target and install rule exists.

set(PELK_PACKAGE_MAINTAINER "Pelk IT <it@pelk.example>")
set(CPACK_PACKAGE_NAME pelklink)
set(CPACK_PACKAGE_VERSION ${PELK_VERSION})
set(CPACK_PACKAGE_CONTACT ${PELK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VENDOR Pelk)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Install rules see the final prefix; the staging folder comes in as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "links to items on the team's media share")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pelk Link turns any file or folder on the SMB share PELK-NAS-1 into a pelklink:
link that pastes into chat as the item's name. Opening a link resolves it
against this computer's own mount of the share, refuses anything that leads
outside it, offers to connect the share first, and reveals the item in the
file manager. Files catalogued in iconik can be opened there, linked for the
team or shared externally.

The package holds the tray application with its command line, the GNOME
Files extension that adds a Pelk Link submenu, and the desktop entry and
D-Bus service that make it the handler of pelklink: links.")

# Libraries from dpkg-shlibdeps; then what the program loads or runs by name: the Qt platform plugins
# (X11, Wayland) and the themes that make Qt follow GNOME, the SVG icon engine, `gio` (`gio mount`,
# `gio open`), xdg-utils for opening URLs, and desktop-file-utils whose trigger registers the
# pelklink: handler as soon as the entry is unpacked. GVFS gives the SMB mounts of the file manager.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, libqt6svg6, qt6-gtk-platformtheme, qt6-xdgdesktopportal-platformtheme, adwaita-qt6, libglib2.0-bin, xdg-utils, desktop-file-utils")
# The application module uses Qt's private API, which keeps no ABI between Qt releases: it runs only
# with the Qt it was built against. Debian 12's Qt provides that version as the virtual package
# qt6-base-abi (libqt6core6), as Qt's own plugins that use the private API depend on it.
if(PELK_QT_PRIVATE_ABI_VERSION)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-base-abi (= ${PELK_QT_PRIVATE_ABI_VERSION})")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gvfs-backends, gvfs-fuse")

# Maintainer scripts of our own; CPack's default ones would only call ldconfig, which dpkg's trigger
# already runs.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)

# Files only a Debian package carries: its copyright and changelog.
set(_pelk_doc_stage ${PROJECT_BINARY_DIR}/packaging/debian-doc)
file(REMOVE_RECURSE ${_pelk_doc_stage})
set(_pelk_doc_dir ${_pelk_doc_stage}/usr/share/doc/pelklink)
file(MAKE_DIRECTORY ${_pelk_doc_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${_pelk_doc_dir}/copyright COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog OUTPUT_FILE ${_pelk_doc_dir}/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_INSTALLED_DIRECTORIES "${_pelk_doc_stage};.")
# Install rules that copy files themselves (the file-manager module) escape CPack's stripping.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripStaged.cmake)

include(CPack)
