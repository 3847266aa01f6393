# The package as another project uses it: versioned shared libraries that find each other through
# their run path, headers under include/vemla/, the widgetsets, formconv and the demo, a CMake package
# config (find_package(VemlaControls)) and a pkg-config file (vemla.pc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VEMLA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/vemla)
set(VEMLA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/VemlaControls)
set(VEMLA_INSTALL_RES ${CMAKE_INSTALL_LIBDIR}/VemlaControls.res)

# ---- versions -----------------------------------------------------------------------------------------
# The major version is the ABI: a program linked against VemlaControls.so.2 runs with any 2.x.
set(vemla_shared_libraries vcl30 VclSmp30 vclx30 VemlaControls)
set_target_properties(${vemla_shared_libraries} PROPERTIES
  VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
  SOVERSION ${PROJECT_VERSION_MAJOR})

# ---- usage requirements -------------------------------------------------------------------------------
# The headers are C++20: every target that links the platform, here or in another project, compiles so.
target_compile_features(vcl30 PUBLIC cxx_std_20)

# ---- run paths ----------------------------------------------------------------------------------------
# Relative to the file itself, so an installed tree works wherever it is unpacked, with no
# LD_LIBRARY_PATH: the libraries and the module find each other beside them, the programs one step over.
set(vemla_programs formconv)
if(TARGET vemla-demo)
  list(APPEND vemla_programs vemla-demo)
endif()
file(RELATIVE_PATH vemla_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${vemla_shared_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${vemla_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${vemla_bin_to_lib}")

# ---- the package target -------------------------------------------------------------------------------
# The bound controls register their classes when the module is loaded, and a program that only reads
# form files names none of its symbols, so a linker working "--as-needed" would drop the module and
# the reader would not know TVemlaEdit. Vemla::VemlaControls therefore links the module with
# --no-as-needed around it (the platform libraries that follow it, needed anyway, fall inside too);
# the rest of the program's link line keeps the linker's own choice. Vemla::VemlaControlsModule is the
# module alone.
add_library(vemla_package INTERFACE)
target_link_libraries(vemla_package INTERFACE -Wl,--push-state,--no-as-needed VemlaControls -Wl,--pop-state)
set_target_properties(vemla_package PROPERTIES EXPORT_NAME VemlaControls)
set_target_properties(VemlaControls PROPERTIES EXPORT_NAME VemlaControlsModule)
set_target_properties(vemla_headless PROPERTIES EXPORT_NAME headless)

# The same names for a project that adds this one with add_subdirectory or FetchContent.
foreach(lib vcl30 VclSmp30 vclx30)
  add_library(Vemla::${lib} ALIAS ${lib})
endforeach()
add_library(Vemla::VemlaControls ALIAS vemla_package)
add_library(Vemla::VemlaControlsModule ALIAS VemlaControls)
add_library(Vemla::headless ALIAS vemla_headless)
add_executable(Vemla::formconv ALIAS formconv)

install(TARGETS ${vemla_shared_libraries} vemla_package vemla_headless formconv
  EXPORT VemlaControlsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${VEMLA_INSTALL_INCLUDEDIR})
install(EXPORT VemlaControlsTargets NAMESPACE Vemla:: DESTINATION ${VEMLA_INSTALL_CMAKEDIR})

# The Qt widgetset has an export set of its own: the config loads it only where Qt 6 is found, so a
# program on the headless widgetset needs no Qt development files.
if(TARGET vemla_qt)
  set_target_properties(vemla_qt PROPERTIES EXPORT_NAME qt)
  add_library(Vemla::qt ALIAS vemla_qt)
  install(TARGETS vemla_qt EXPORT VemlaControlsQtTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${VEMLA_INSTALL_INCLUDEDIR})
  install(EXPORT VemlaControlsQtTargets NAMESPACE Vemla:: DESTINATION ${VEMLA_INSTALL_CMAKEDIR})
endif()
if(TARGET vemla-demo)
  install(TARGETS vemla-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The demo opens examples/tour.form below the working directory when it runs outside its build tree.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/tour.form DESTINATION ${CMAKE_INSTALL_DATADIR}/vemla/examples)
endif()

# ---- headers, resources, licence ----------------------------------------------------------------------
# Each folder of headers goes to include/vemla/<folder>; only folders that hold headers are made.
function(vemla_install_headers source folder)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source}/*.h)
  install(FILES ${headers} DESTINATION ${VEMLA_INSTALL_INCLUDEDIR}/${folder})
endfunction()
vemla_install_headers(platform/vcl vcl)
vemla_install_headers(controls controls)
vemla_install_headers(design design)
vemla_install_headers(package package)
vemla_install_headers(widgetsets/headless headless)
if(TARGET vemla_qt)
  # Only the widgetset's entry point is public; its peers' headers are internal to it.
  install(FILES ${PROJECT_SOURCE_DIR}/widgetsets/qt/QtWidgetSet.h DESTINATION ${VEMLA_INSTALL_INCLUDEDIR}/qt)
endif()
install(FILES ${PROJECT_BINARY_DIR}/package/VemlaControls.res DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- CMake package config -----------------------------------------------------------------------------
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VemlaControlsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VemlaControlsConfig.cmake
  INSTALL_DESTINATION ${VEMLA_INSTALL_CMAKEDIR}
  PATH_VARS VEMLA_INSTALL_RES)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VemlaControlsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VemlaControlsConfig.cmake ${PROJECT_BINARY_DIR}/VemlaControlsConfigVersion.cmake
  DESTINATION ${VEMLA_INSTALL_CMAKEDIR})

# ---- pkg-config ---------------------------------------------------------------------------------------
# The prefix is found from the file's own place (${pcfiledir}), so an unpacked tree works as well.
file(RELATIVE_PATH vemla_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" vemla_pc_to_prefix "${vemla_pc_to_prefix}")
set(VEMLA_MODULE_FILE "$<TARGET_FILE_NAME:VemlaControls>")
configure_file(${PROJECT_SOURCE_DIR}/cmake/vemla.pc.in ${PROJECT_BINARY_DIR}/vemla.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/vemla.pc INPUT ${PROJECT_BINARY_DIR}/vemla.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/vemla.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
