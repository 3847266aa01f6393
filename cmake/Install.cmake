# Installation: headers, the platform libraries, the package module and a CMake package config, so that
# another project's find_package(VemlaControls) gives imported targets.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(vemla_install_targets vcl30)
foreach(t VclSmp30 vclx30 VemlaControls)
  if(TARGET ${t})
    list(APPEND vemla_install_targets ${t})
  endif()
endforeach()
install(TARGETS ${vemla_install_targets} EXPORT VemlaControlsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/vcl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(dir controls design package)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
endforeach()
if(TARGET VemlaControls)
  install(FILES ${PROJECT_BINARY_DIR}/package/VemlaControls.res DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

install(EXPORT VemlaControlsTargets NAMESPACE Vemla::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VemlaControls)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VemlaControlsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VemlaControlsConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VemlaControls)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VemlaControlsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VemlaControlsConfig.cmake ${PROJECT_BINARY_DIR}/VemlaControlsConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VemlaControls)
