# The Debian package, made by CPack from a system install (TEXLOOM_SYSTEM_INSTALL): the GIMP
# plug-ins, texloom-cli with its manual page, the catalogues, the copyright and the changelogs.
# What differs between the Debian releases that the package is made for (the suite, and with it
# which GIMP the plug-ins are built for) is set in one place below.
if(NOT TEXLOOM_SYSTEM_INSTALL)
  return()
endif()

# One Debian release per GIMP interface: Debian 12 ships GIMP 2.10, Debian 13 GIMP 3; the
# plug-in folder follows from the interface (TEXLOOM_GIMP2/3_PLUGIN_DIR). The package's revision
# names the suite, so that one made for a newer suite is the newer package. The description
# names, a line each, the filters that only one host's plug-ins offer.
if(TEXLOOM_GIMP_API STREQUAL "3.0")
  set(TEXLOOM_DEBIAN_SUITE trixie)
  set(TEXLOOM_DEBIAN_HOST_SUMMARY "GIMP 3")
  set(TEXLOOM_DEBIAN_RECOMMENDS "gimp (>= 3.0)")
  set(TEXLOOM_DEBIAN_MORE_FILTERS "")
else()
  set(TEXLOOM_DEBIAN_SUITE bookworm)
  set(TEXLOOM_DEBIAN_HOST_SUMMARY "GIMP 2.10")
  set(TEXLOOM_DEBIAN_RECOMMENDS "gimp (>= 2.10), gimp (<< 3)")
  set(TEXLOOM_DEBIAN_MORE_FILTERS "Filters > Map > Make Seamless (Keep the Middle),\n")
endif()
set(TEXLOOM_DEBIAN_REVISION 1~${TEXLOOM_DEBIAN_SUITE})

# The release's date, from its heading in CHANGELOG.md, dates the Debian changelog.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
     REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9]+-[0-9]+-[0-9]+$")
if(NOT release_heading MATCHES "([0-9]+)-([0-9]+)-([0-9]+)$")
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## [${PROJECT_VERSION}] - YYYY-MM-DD\"")
endif()
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_0} 00:00:00" OUTPUT_VARIABLE release_date
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(debian_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.Debian.in ${debian_changelog} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/packaging/changelog COPYONLY)
add_custom_command(OUTPUT ${debian_changelog}.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip --best --no-name --force --keep ${debian_changelog}
          ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${debian_changelog} ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${debian_changelog}.gz
                                           ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${debian_changelog}.gz
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TEXLOOM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "patch-based texture synthesis plug-ins for ${TEXLOOM_DEBIAN_HOST_SUMMARY}")
file(READ ${CMAKE_CURRENT_LIST_DIR}/debian/description CPACK_PACKAGE_DESCRIPTION)
string(REPLACE "@HOST@" "${TEXLOOM_DEBIAN_HOST_SUMMARY}" CPACK_PACKAGE_DESCRIPTION
       "${CPACK_PACKAGE_DESCRIPTION}")
string(REPLACE "@MORE_FILTERS@" "${TEXLOOM_DEBIAN_MORE_FILTERS}" CPACK_PACKAGE_DESCRIPTION
       "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}_${PROJECT_VERSION}-${TEXLOOM_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TEXLOOM_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${TEXLOOM_DEBIAN_RECOMMENDS})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
