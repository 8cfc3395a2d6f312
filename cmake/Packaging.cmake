# The Debian package, made by CPack's DEB generator from the same install rules as cmake --install
# (scripts/package runs it on a Release tree). The version is the project's; the newest release in
# the metainfo gives the changelog's date and line.

set(ROSETTARIUM_METAINFO ${PROJECT_SOURCE_DIR}/app/resources/io.github.rosettarium.Rosettarium.metainfo.xml)
file(READ ${ROSETTARIUM_METAINFO} metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([0-9-]+)\">[ \n]*<description>[ \n]*<p>([^<]*)</p>"
       release "${metainfo}")
set(ROSETTARIUM_RELEASE_VERSION "${CMAKE_MATCH_1}")
set(ROSETTARIUM_RELEASE_NOTE "${CMAKE_MATCH_3}")
# The changelog's date in the form Debian's changelogs have (RFC 5322), at noon UTC.
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 12:00 UTC" OUTPUT_VARIABLE ROSETTARIUM_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE)

set(package_docs ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(cmake/package/changelog.in ${package_docs}/changelog @ONLY)
# Compressed as Debian's tools do: best compression, no name or time in the header.
execute_process(COMMAND gzip -9nf ${package_docs}/changelog COMMAND_ERROR_IS_FATAL ANY)
set(ROSETTARIUM_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/rosettarium)
install(FILES cmake/package/copyright ${package_docs}/changelog.gz DESTINATION ${ROSETTARIUM_DOCDIR})
install(FILES cmake/package/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME rosettarium)

# CPack installs through the "preinstall" target, which would otherwise build every target of the
# tree first (the tests too); scripts/package builds what is installed.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rosettarium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plotter of curves given in polar coordinates")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Rosettarium draws curves given in polar coordinates: type a formula for the
radius R as a function of the angle W in degrees and a parameter P, the range
of W and the value of P, and the curve is drawn over a polar grid.
.
The window (in German) offers a library of 83 named example curves, an
animation of P saved as GIF, WebP or PNG frames, a formula language of 72
functions with a reference and notes on faulty formulas, own curves kept in
a file, curves pinned beneath others, families of curves, the numbers of a
curve, and pictures saved as PNG, SVG or PDF, copied or printed.
.
rosettarium-cli evaluates, checks, measures and draws the same curves without
a display, for scripts.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Seed 4701324b maintainers <maintainers@users.noreply.c-seed-4701324b.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies on shared libraries come from dpkg-shlibdeps; the rest are what the programs
# find at run time: DejaVu Sans for the window's text and the PDF's labels (through fontconfig),
# and Qt's German texts for the dialogs (English without them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
