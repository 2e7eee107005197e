# The install tree of a release package, from which packaging/build makes the package itself:
# NIBUNHOU_PACKAGE=deb lays it out as Debian policy asks (under /usr, manual pages compressed,
# copyright and changelog in /usr/share/doc/nibunhou) and builds the statically linked programs
# of the Linux archive beside it, in static/; NIBUNHOU_PACKAGE=zip puts the program, README,
# LICENSE and the manual pages as text side by side (the Windows build), with the pgnuplot.cmd
# front end and a README for Windows users.
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/nibunhou)

# The same bytes from any folder: no path of the source or build tree enters the programs.
if(NOT MSVC)
  target_compile_options(nibunhou_settings INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

find_program(NIBUNHOU_GZIP gzip REQUIRED)
# Compressed the way Debian's tools do it: best compression, no name or time stamp inside.
function(nibunhou_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${NIBUNHOU_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

if(NIBUNHOU_PACKAGE STREQUAL "deb")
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
  # The hardening Debian builds its packages with (the compilers make position-independent
  # executables already).
  target_compile_options(nibunhou_settings INTERFACE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  target_link_options(nibunhou_settings INTERFACE -Wl,-z,relro -Wl,-z,now)

  # The same objects linked statically for the Linux archive, which runs on any distribution:
  # a static position-independent executable where the C library offers one (rcrt1.o), else a
  # plain static one. Stripped as they are built; not installed by the rules above.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("int main() { return 0; }" NIBUNHOU_STATIC_PIE)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NIBUNHOU_STATIC_PIE)
    set(static_link -static-pie)
  else()
    set(static_link -static)
  endif()
  add_executable(nibunhou_static)
  target_link_libraries(nibunhou_static PRIVATE nibunhou_entry nibunhou_plot nibunhou_dialogue
    nibunhou_polynomial)
  add_executable(nibunhou-plot_static ${PROJECT_SOURCE_DIR}/plot/nibunhou-plot.cpp)
  target_link_libraries(nibunhou-plot_static PRIVATE nibunhou_plot)
  set_target_properties(nibunhou_static PROPERTIES OUTPUT_NAME nibunhou)
  set_target_properties(nibunhou-plot_static PROPERTIES OUTPUT_NAME nibunhou-plot)
  foreach(program nibunhou_static nibunhou-plot_static)
    set_target_properties(${program} PROPERTIES CXX_EXTENSIONS OFF
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/static)
    target_link_options(${program} PRIVATE ${static_link})
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_STRIP} $<TARGET_FILE:${program}> VERBATIM)
  endforeach()
elseif(NIBUNHOU_PACKAGE STREQUAL "zip")
  # No link time in the .exe's header.
  target_link_options(nibunhou_settings INTERFACE -Wl,--no-insert-timestamp)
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
