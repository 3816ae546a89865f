# The documents that a Debian package carries beside the program, each made
# from what is kept by hand so that nothing is written down twice:
#   doc/copyright      the machine-readable copyright file, from LICENSE
#   doc/changelog.gz   the Debian changelog, from CHANGELOG.md
#   doc/velmora.1.gz   the manual page, from velmora --help and --version
# The uncompressed changelog and page stay beside them: `man -l doc/velmora.1`.
# Debian wants both compressed with gzip -9n, without a name or a time inside.
find_program(VELMORA_HELP2MAN help2man REQUIRED)
find_program(VELMORA_GZIP gzip REQUIRED)

set(VELMORA_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)

# The licence as the body of a DEP-5 licence paragraph: every line indented by
# one space and an empty line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "LICENSE: no \"Permission is hereby granted\", the start of the MIT licence's terms")
endif()
string(SUBSTRING "${license}" ${start} -1 body)
string(STRIP "${body}" body)
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " VELMORA_LICENSE_BODY " ${body}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${VELMORA_DOC_DIR}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

add_custom_command(
  OUTPUT ${VELMORA_DOC_DIR}/changelog ${VELMORA_DOC_DIR}/changelog.gz
  COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.sh ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          ${PROJECT_NAME} ${PROJECT_VERSION} ${VELMORA_MAINTAINER} ${VELMORA_DOC_DIR}/changelog
  COMMAND ${VELMORA_GZIP} -9nkf ${VELMORA_DOC_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian-changelog.sh
  COMMENT "Making the Debian changelog from CHANGELOG.md"
  VERBATIM)

add_custom_command(
  OUTPUT ${VELMORA_DOC_DIR}/velmora.1 ${VELMORA_DOC_DIR}/velmora.1.gz
  COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/manpage.sh $<TARGET_FILE:velmora>
          ${PROJECT_SOURCE_DIR}/packaging/velmora.h2m ${VELMORA_DOC_DIR}/changelog ${VELMORA_DOC_DIR}/velmora.1
  COMMAND ${VELMORA_GZIP} -9nkf ${VELMORA_DOC_DIR}/velmora.1
  DEPENDS velmora ${PROJECT_SOURCE_DIR}/packaging/velmora.h2m ${PROJECT_SOURCE_DIR}/packaging/manpage.sh
          ${VELMORA_DOC_DIR}/changelog
  COMMENT "Making the manual page from velmora --help"
  VERBATIM)

add_custom_target(velmora_docs ALL DEPENDS ${VELMORA_DOC_DIR}/changelog.gz ${VELMORA_DOC_DIR}/velmora.1.gz)

install(FILES ${VELMORA_DOC_DIR}/copyright ${VELMORA_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${VELMORA_DOC_DIR}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
