# CPack: one Debian package, "kestal", with the program, its libraries, kestaldb, the help
# document, the licence and the launcher. Libraries the binaries link are found by
# dpkg-shlibdeps; what they load or use at run time only is declared here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestal)
set(CPACK_PACKAGE_VENDOR "Orvane Software")
set(CPACK_PACKAGE_CONTACT "Orvane Software <support@orvane-software.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${KV_PACKAGE_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tollan Lite visitor management for a reception desk")
set(CPACK_PACKAGE_DESCRIPTION
    "Tollan Lite signs visitors in and out at the reception desk of one site:\n"
    "company, visitor, host, visit type, vehicle and photograph. It prints\n"
    "identity badges, books expected visits, keeps the history of past visits\n"
    "and prints every list, including the Panic List of everyone on site for\n"
    "an evacuation.\n"
    "\n"
    "The data file lives in /var/lib/kestal, writable by the kestal group.\n"
    "kestaldb creates, checks and upgrades it.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded or used at run time, never linked: the desktop's platform plugin, badge fonts,
# the camera library, the ODBC manager for a shared database, the tool that makes the group.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "adduser, fonts-liberation, qt6-qpa-plugins, libv4l-0, libv4lconvert0, libodbc2, unixodbc")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "odbc-postgresql")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
