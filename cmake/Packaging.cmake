# Installing Scroll-Desk (`cmake --install BUILD [--prefix P]`) and packing it for Debian (`cpack -G DEB` in the
# build directory): the program, the importer as scroll-desk-import, the data files, the manual pages, the bash
# completion, the README and the licence.
#
# The installed program finds its data relative to its own location: the path from the program's directory to
# the data directory is built in, so an install tree that is moved or unpacked elsewhere still works.
set(SCROLLDESK_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/scroll-desk)
set(SCROLLDESK_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/scroll-desk)
set(SCROLLDESK_IMPORTER_INSTALL_NAME scroll-desk-import)
file(RELATIVE_PATH SCROLLDESK_DATA_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/scroll-desk)
set_property(SOURCE src/services/InstalledFiles.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  SCROLLDESK_DATA_FROM_PROGRAM="${SCROLLDESK_DATA_FROM_PROGRAM}"
  SCROLLDESK_IMPORTER_NAME="${SCROLLDESK_IMPORTER_INSTALL_NAME}")

set(SCROLLDESK_DATA_FILES data/MIRACLE.DAT data/PARABLE.DAT data/ORDER.FRM)
set(SCROLLDESK_MAN_PAGES scroll-desk.1 scroll-desk-import.1)
set(SCROLLDESK_COMPLETION ${CMAKE_SOURCE_DIR}/data/bash-completion/scroll-desk)

# Manual pages and the changelog are installed compressed, without a name or time stamp in the gzip header, so
# the package is the same from one build to the next.
set(packed_files)
configure_file(docs/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
foreach(file IN ITEMS ${SCROLLDESK_MAN_PAGES} changelog)
  if(file STREQUAL "changelog")
    set(source ${CMAKE_BINARY_DIR}/packaging/changelog)
  else()
    set(source ${CMAKE_SOURCE_DIR}/docs/man/${file})
  endif()
  set(packed ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND sh -c "gzip -9 -n -c \"$0\" >\"$1\"" ${source} ${packed}
    DEPENDS ${source} VERBATIM)
  list(APPEND packed_files ${packed})
endforeach()
add_custom_target(packed-docs ALL DEPENDS ${packed_files})
list(FILTER packed_files INCLUDE REGEX "\\.1\\.gz$")

# The installed program is the same program linked with the system's shared libraries (a package must not carry
# its own copy of ncurses); only its link step is done twice.
add_executable(scroll-desk-installed src/main.cpp)
target_link_libraries(scroll-desk-installed PRIVATE scrolldesk_core)
set_target_properties(scroll-desk-installed PROPERTIES SCROLLDESK_SHARED_LIBRARIES ON OUTPUT_NAME scroll-desk
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/installed)
install(TARGETS scroll-desk-installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The importer keeps its name in the build tree (the scripts and tests call it there) and is installed under a
# name of its own on PATH; installed programs are stripped on request like the targets.
install(PROGRAMS $<TARGET_FILE:import-scripture> DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME ${SCROLLDESK_IMPORTER_INSTALL_NAME})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${SCROLLDESK_IMPORTER_INSTALL_NAME}\")
  endif()")
install(FILES ${SCROLLDESK_DATA_FILES} DESTINATION ${SCROLLDESK_DATA_INSTALL_DIR})
install(FILES ${packed_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SCROLLDESK_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md LICENSE docs/debian/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${SCROLLDESK_DOC_INSTALL_DIR})

# The Debian package: scroll-desk_<version>_<arch>.deb, its library dependencies computed by dpkg-shlibdeps
# (Debian package dpkg-dev). The King James text that a first start imports comes from bible-kjv (the `bible`
# program, which lists the verses) and bible-kjv-text; the SWORD modules are other translations to import.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scroll-desk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Scroll-Desk developers")
set(CPACK_PACKAGE_CONTACT "Scroll-Desk developers <scroll-desk@users.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven King James Bible study program for the terminal")
# The extended description in lines of less than 80 columns, as the package tools show it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A full-screen program for the text terminal that searches the 66 books of\n"
  "the King James Bible for words and phrases, looks up chapters and verses,\n"
  "keeps the results in a work file, and edits, saves and prints them in a\n"
  "built-in editor, with the reference lists of the miracles and parables.\n"
  "Batch modes search and look up from the command line. Other translations\n"
  "can be imported from SWORD modules.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bible-kjv, bible-kjv-text")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sword-text-web, sword-text-sparv, sword-text-kjv")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
