# A Debian package of the installed tree: `cpack -G DEB` in the build folder. Its dependencies are
# those that dpkg-shlibdeps finds for the libraries and programs (the C++ runtime, Qt 6 for the Qt
# widgetset's users and the demo); the package's own libraries are resolved inside the package.
set(CPACK_PACKAGE_NAME vemla-controls)
set(CPACK_PACKAGE_VENDOR "the VemlaControls developers")
set(CPACK_PACKAGE_CONTACT "the VemlaControls developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
The VemlaControls package: seven controls that each show and edit one published
property of another component. With the platform libraries vcl30, VclSmp30 and
vclx30, the headless and Qt 6 widgetsets, their headers under /usr/include/vemla,
a CMake package config, vemla.pc, formconv and the demo.

Licence: MIT.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Programs and shared libraries without their debugging information, as Debian ships them.
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
include(CPack)
