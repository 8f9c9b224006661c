# The Debian package: `cmake --build build --target package` makes
# velmora-prestadores_<version>_<arch>.deb with the program in /usr/bin, its desktop entry and icon,
# and a commented template of the deployment settings file in /etc/velmora-prestadores (a
# configuration file of the package: an upgrade keeps the administrator's changes). The program
# in /usr never updates itself: the package manager does.
#
# A package is for the providers' machines, so its program must trust the insurer's update key:
# without VELMORA_UPDATE_PUBLIC_KEY, cpack refuses (cmake/PackageKey.cmake) unless the build is
# marked as a test build, whose package trusts the key that the build made for itself.
option(VELMORA_TEST_BUILD "A test build: its package may trust the build's own update key" OFF)
set(CPACK_VELMORA_UPDATE_PUBLIC_KEY "${VELMORA_UPDATE_PUBLIC_KEY}")
set(CPACK_VELMORA_TEST_BUILD ${VELMORA_TEST_BUILD})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageKey.cmake)
include(GNUInstallDirs)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
install(TARGETS velmora-prestadores RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_dir}/velmora-prestadores.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/velmora-prestadores.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The program looks for exactly this file (DeploymentSettings::kSystemFile).
set(system_settings_dir /etc/velmora-prestadores)
install(FILES ${packaging_dir}/velmora-deploy.ini DESTINATION ${system_settings_dir})
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "${system_settings_dir}/velmora-deploy.ini\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-prestadores)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VENDOR VELMORA)
set(CPACK_PACKAGE_CONTACT "VELMORA Sistemas <sistemas@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cliente de la obra social VELMORA para sus prestadores")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "El programa con el que farmacias, consultorios y clínicas validan órdenes, escriben informes de\n"
       "consulta, dispensan recetas, registran internaciones y descargan sus liquidaciones, contra la\n"
       "base de datos central y el servidor FTP de la obra social.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Shared libraries the program links (Qt, Connector/C, OpenSSL...) come from dpkg-shlibdeps; the
# window system's plugin and libcurl are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcurl4")
# Qt's own dialogs speak Spanish with its translations; text needs a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
include(CPack)
