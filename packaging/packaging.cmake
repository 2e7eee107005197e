# Release packages through CPack, from the install rules: NIBUNHOU_PACKAGE=deb lays the tree out
# as Debian policy asks (under /usr, manual pages compressed, copyright and changelog in
# /usr/share/doc/nibunhou) and makes a .deb; NIBUNHOU_PACKAGE=zip puts the programs, the
# pgnuplot.cmd front end, a README for Windows users, LICENSE and the manual pages as text side by
# side and makes a zip (the Windows build).
# packaging/build makes all three packages.
set(CPACK_PACKAGE_NAME nibunhou)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the nibunhou authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "root of a fixed quintic by bisection")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/nibunhou)

find_program(NIBUNHOU_GZIP gzip REQUIRED)
# Compressed the way Debian's tools do it: best compression, no name or time stamp inside.
function(nibunhou_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${NIBUNHOU_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

if(NIBUNHOU_PACKAGE STREQUAL "deb")
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "nibunhou authors <maintainers@nibunhou.invalid>")
  # pgnuplot hands the plot commands to gnuplot.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnuplot)
  # The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack indents these lines itself.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "nibunhou finds the real root of x^5 - 3x^4 - 3x^3 - 8x^2 + 8x - 10 by the
bisection method. It asks for the two ends of an interval on standard input,
halves the interval until it is narrower than 10^-6 and prints the root with
six decimals, then waits for a word at a closing prompt and echoes it.
.
The package also holds nibunhou-plot, which draws the polynomial with
gnuplot, and pgnuplot, the pipe front end through which it does so.")
  # Debian's dpkg-shlibdeps computes the dependencies where it can read the program (the
  # native build); for a cross build they are given by packaging/build and checked by the tests.
  if(NIBUNHOU_DEB_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${NIBUNHOU_DEB_DEPENDS})
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  if(NIBUNHOU_DEB_ARCHITECTURE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${NIBUNHOU_DEB_ARCHITECTURE})
  endif()

  set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
  file(MAKE_DIRECTORY ${packaging_out})
  set(package_docs)
  foreach(page nibunhou nibunhou-plot pgnuplot)
    nibunhou_gzip(${PROJECT_SOURCE_DIR}/man/${page}.1 ${packaging_out}/${page}.1.gz)
    list(APPEND package_docs ${packaging_out}/${page}.1.gz)
  endforeach()
  install(FILES ${package_docs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  nibunhou_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${packaging_out}/changelog.gz)
  add_custom_target(nibunhou_package_docs ALL DEPENDS ${package_docs} ${packaging_out}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${packaging_out}/changelog.gz
    DESTINATION ${doc_dir})
  # The hardening Debian builds its packages with.
  target_compile_options(nibunhou_settings INTERFACE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  target_link_options(nibunhou_settings INTERFACE -Wl,-z,relro -Wl,-z,now)
elseif(NIBUNHOU_PACKAGE STREQUAL "zip")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME nibunhou-${PROJECT_VERSION}-win64)
  find_program(NIBUNHOU_GROFF groff REQUIRED)
  # The manual pages as plain text, for a system without man.
  set(package_docs)
  foreach(page nibunhou nibunhou-plot pgnuplot)
    set(text ${PROJECT_BINARY_DIR}/packaging/${page}.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
      COMMAND ${NIBUNHOU_GROFF} -man -Tascii -P-c -P-b -P-u ${PROJECT_SOURCE_DIR}/man/${page}.1
        > ${text}
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1 VERBATIM)
    list(APPEND package_docs ${text})
  endforeach()
  add_custom_target(nibunhou_package_docs ALL DEPENDS ${package_docs})
  # The README of the zip is the one written for its users, not the developers' README.md.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${package_docs} DESTINATION .)
else()
  message(FATAL_ERROR "NIBUNHOU_PACKAGE is deb or zip, not '${NIBUNHOU_PACKAGE}'")
endif()
include(CPack)
