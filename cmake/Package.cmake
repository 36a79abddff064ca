# The Debian package (scripts/package.sh): CPack's DEB generator over what
# `cmake --install` puts in place, with the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUIB_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME ${QUIB_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIB_PACKAGE_MAINTAINER}")
# Depends: from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's own texts (OK, Cancel) in the chosen language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wx3.2-i18n)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure personal-safety alarm phones over USB")
# The summary is the package's short description, this its long one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "QUIB Configurator reads, changes and writes the settings of a family of
personal-safety alarm phones (GSM/GPS devices with an SOS key, fall and
ManDown alarms, assistance numbers, a white list, message servers and
wireless buttons) over USB, and keeps them in settings files (*.quib).
.
The package gives the user logged in at the seat access to the family's
devices through a udev rule, puts the program in the desktop's menu and
opens settings files from the file manager. English and German ship.")

# The maintainer scripts reload the udev rules and apply them to the family's
# plugged devices.
foreach(script postinst postrm)
  configure_file(${CMAKE_SOURCE_DIR}/data/package/${script}.in ${CMAKE_BINARY_DIR}/package/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/package/postinst ${CMAKE_BINARY_DIR}/package/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
