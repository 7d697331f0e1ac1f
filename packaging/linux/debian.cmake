# What the Debian package adds to the install: its changelog, drawn from CHANGELOG.md,
# and its machine-readable copyright, in share/doc/knotwerry. The changelog is dated
# SOURCE_DATE_EPOCH, from the last commit when it is not set, so that two builds of one
# commit write the same bytes.
if(NOT KNOTWERRY_DEBIAN_LAYOUT)
  return()
endif()

find_program(GZIP gzip REQUIRED)

set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KNOTWERRY_SOURCE_DATE}
          ${CMAKE_CURRENT_SOURCE_DIR}/debian_changelog.sh ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_VERSION} "${KNOTWERRY_MAINTAINER}" ${changelog}
  COMMAND ${GZIP} -9nf ${changelog}
  DEPENDS debian_changelog.sh ${CMAKE_CURRENT_SOURCE_DIR}/changelog.awk
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  COMMENT "Writing the package's changelog"
  VERBATIM)
add_custom_target(package_files ALL DEPENDS ${changelog}.gz)

set(docs ${CMAKE_INSTALL_DATADIR}/doc/knotwerry)
install(FILES ${changelog}.gz copyright DESTINATION ${docs})
