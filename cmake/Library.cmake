# The public library sgp4ephem (include/sgp4ephem/), its installation, the
# CMake package and the pkg-config file.
#
# It is built from the model's sources on its own, not from the program's
# objects: the installed library must not carry link-time-optimisation
# objects (only the same compiler could link them), a shared library needs
# position-independent code, and only the public interface is exported.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The model's own sources (the top-level SGP4_MODEL_SOURCES), compiled again
# for the library, the element-set readers and the public interface. It
# needs the C++ standard library, threads (for the batch calls, whose
# threads are the standard library's), simdjson and pugixml (the OMM JSON
# and XML files) and, to build, the Boost headers (the observer's root
# finder).
set(SGP4EPHEM_LIBRARY_SOURCES
  ${SGP4_MODEL_SOURCES}
  ${SGP4_OBSERVER_SOURCES}
  text/number_parse.cpp
  text/processors.cpp
  text/io_error.cpp
  elements/element_fields.cpp
  elements/element_values.cpp
  elements/element_set_reader.cpp
  elements/omm_fields.cpp
  elements/omm_file.cpp
  elements/line_reader.cpp
  elements/element_file_reader.cpp
  library/astro.cpp
  library/batch.cpp
  library/console.cpp
  library/element_file.cpp
  library/element_set.cpp
  library/ephemeris_text.cpp
  library/observer.cpp
  library/satellite.cpp
  library/types.cpp
  library/version.cpp
)

# Static unless BUILD_SHARED_LIBS is on. The target is sgp4ephem_library
# (the program is sgp4ephem); the file and the exported name are sgp4ephem.
add_library(sgp4ephem_library ${SGP4EPHEM_LIBRARY_SOURCES})
add_library(sgp4ephem::sgp4ephem ALIAS sgp4ephem_library)
set_target_properties(sgp4ephem_library PROPERTIES
  OUTPUT_NAME sgp4ephem
  EXPORT_NAME sgp4ephem
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
# Link-time optimisation only inside a shared object, whose code is final.
if(NOT BUILD_SHARED_LIBS)
  set_target_properties(sgp4ephem_library PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
endif()
target_include_directories(sgp4ephem_library
  PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# Boost.Math's root finder, inside the library only (header-only).
target_link_libraries(sgp4ephem_library PRIVATE $<BUILD_INTERFACE:Boost::headers>)
# The public headers are C++17: a program that uses them gets C++17 at
# least, through the installed package too.
target_compile_features(sgp4ephem_library PUBLIC cxx_std_17)
target_link_libraries(sgp4ephem_library PRIVATE Threads::Threads)
# The OMM readers: simdjson for JSON, pugixml for XML (both hand out a
# number's own text). A static library's users link them too; the package
# files below say so.
find_package(simdjson REQUIRED)
find_package(pugixml REQUIRED)
target_link_libraries(sgp4ephem_library PRIVATE simdjson::simdjson pugixml::pugixml)
if(BUILD_SHARED_LIBS)
  # Only the sgp4ephem namespace is exported, whatever the internals'
  # visibility.
  target_link_options(sgp4ephem_library PRIVATE
    "LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/library/exports.map")
  set_property(TARGET sgp4ephem_library APPEND PROPERTY
    LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/library/exports.map)
endif()

install(TARGETS sgp4ephem_library EXPORT sgp4ephemTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
    include/sgp4ephem/sgp4ephem.hpp
    include/sgp4ephem/astro.hpp
    include/sgp4ephem/batch.hpp
    include/sgp4ephem/console.hpp
    include/sgp4ephem/element_file.hpp
    include/sgp4ephem/element_set.hpp
    include/sgp4ephem/ephemeris_text.hpp
    include/sgp4ephem/export.hpp
    include/sgp4ephem/observer.hpp
    include/sgp4ephem/satellite.hpp
    include/sgp4ephem/types.hpp
    ${CMAKE_CURRENT_BINARY_DIR}/include/sgp4ephem/version.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/sgp4ephem)

set(SGP4EPHEM_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/sgp4ephem)
install(EXPORT sgp4ephemTargets NAMESPACE sgp4ephem:: DESTINATION ${SGP4EPHEM_CMAKE_DIR})
configure_package_config_file(cmake/sgp4ephemConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/sgp4ephemConfig.cmake
  INSTALL_DESTINATION ${SGP4EPHEM_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/sgp4ephemConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/sgp4ephemConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/sgp4ephemConfigVersion.cmake
  DESTINATION ${SGP4EPHEM_CMAKE_DIR})

# pkg-config: the prefix is found from the file's own place, so the package
# works wherever the installation is put (cmake --install --prefix).
file(RELATIVE_PATH SGP4EPHEM_PC_TO_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" SGP4EPHEM_PC_TO_PREFIX "${SGP4EPHEM_PC_TO_PREFIX}")
# simdjson and pugixml: linked by users of the static library, inside the
# shared one.
if(BUILD_SHARED_LIBS)
  set(SGP4EPHEM_PC_REQUIRES "Requires.private: simdjson pugixml")
else()
  set(SGP4EPHEM_PC_REQUIRES "Requires: simdjson pugixml")
endif()
configure_file(cmake/sgp4ephem.pc.in ${CMAKE_CURRENT_BINARY_DIR}/sgp4ephem.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/sgp4ephem.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
