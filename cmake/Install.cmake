# Install rules: the shared library with its two headers, the command-line
# tool, a CMake package (find_package(texcalc) -> texcalc::texcalc) and a
# pkg-config file. Every installed path is relative to the prefix, so the
# installed tree can be moved or installed with `cmake --install --prefix`.
include(CMakePackageConfigHelpers)

set(TEXCALC_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/texcalc)

install(TARGETS texcalc EXPORT texcalcTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES interface/texcalc.h interface/texcalc2.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

if(TARGET texcalc_cli)
  # The installed tool finds the installed library beside it, wherever the
  # prefix is.
  file(RELATIVE_PATH texcalc_bin_to_lib
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  if(NOT APPLE AND NOT WIN32)
    set_target_properties(texcalc_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${texcalc_bin_to_lib}")
  endif()
  install(TARGETS texcalc_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT texcalcTargets NAMESPACE texcalc::
  DESTINATION ${TEXCALC_CMAKE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/texcalcConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/texcalcConfig.cmake
  INSTALL_DESTINATION ${TEXCALC_CMAKE_DIR})
# Before 1.0 a new minor version may change the handle interface, so a
# request for 0.2 accepts 0.2.x only.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(texcalc_compatibility SameMinorVersion)
else()
  set(texcalc_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/texcalcConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY ${texcalc_compatibility})
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/texcalcConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/texcalcConfigVersion.cmake
  DESTINATION ${TEXCALC_CMAKE_DIR} COMPONENT Development)

# pkg-config: the prefix is found from the .pc file's own place, unless the
# directories were given as absolute paths.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(texcalc_pc_prefix "${CMAKE_INSTALL_PREFIX}")
  set(texcalc_pc_libdir "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(texcalc_pc_includedir "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH texcalc_pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" texcalc_pc_to_prefix "${texcalc_pc_to_prefix}")
  set(texcalc_pc_prefix "\${pcfiledir}/${texcalc_pc_to_prefix}")
  set(texcalc_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(texcalc_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/texcalc.pc.in ${CMAKE_CURRENT_BINARY_DIR}/texcalc.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/texcalc.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
