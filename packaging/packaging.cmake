# A build laid out for its release packages, which it makes itself (packaging/package) into
# packages/ of the build tree whenever anything that goes into them changes:
# NIBUNHOU_PACKAGE=deb, for a target of cmake/targets.txt (NIBUNHOU_TARGET, see cmake/linux.cmake):
#   the install tree as Debian policy asks (under /usr, manual pages compressed, copyright and
#   changelog in /usr/share/doc/nibunhou), made into nibunhou_VERSION_ARCH.deb; and the statically
#   linked programs, in static/, made into nibunhou-VERSION-linux-NAME.tar.gz.
# NIBUNHOU_PACKAGE=zip, the Windows build: the program, README, LICENSE and the manual pages as
#   text side by side, with the pgnuplot.cmd front end and a README for Windows users, made into
#   nibunhou-VERSION-win64.zip.
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/nibunhou)
set(package_dir ${PROJECT_BINARY_DIR}/packages)
set(package_script ${PROJECT_SOURCE_DIR}/packaging/package)

# The packages carry the project's version; the changelog's newest entry must say the same
# (cmake/changelog.cmake reads it).
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
if(NOT NIBUNHOU_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is version "
    "${NIBUNHOU_CHANGELOG_VERSION}, not ${PROJECT_VERSION}")
endif()
# What every package is made from besides its programs.
set(package_inputs ${package_script} ${PROJECT_SOURCE_DIR}/LICENSE ${changelog})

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
    nibunhou_gzip(${PROJECT_BINARY_DIR}/man/${page}.1 ${packaging_out}/${page}.1.gz)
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

  include(${PROJECT_SOURCE_DIR}/cmake/targets.cmake)
  if(NOT NIBUNHOU_TARGET IN_LIST NIBUNHOU_TARGETS)
    message(FATAL_ERROR "NIBUNHOU_PACKAGE=deb is built with the toolchain cmake/linux.cmake")
  endif()
  set(arch ${NIBUNHOU_TARGET_${NIBUNHOU_TARGET}_ARCH})
  set(triple ${NIBUNHOU_TARGET_${NIBUNHOU_TARGET}_TRIPLE})
  set(deb ${package_dir}/nibunhou_${PROJECT_VERSION}_${arch}.deb)
  set(archive ${package_dir}/nibunhou-${PROJECT_VERSION}-linux-${NIBUNHOU_TARGET}.tar.gz)
  add_custom_command(OUTPUT ${deb}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${package_script} deb ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${arch} ${triple} ${deb}
    DEPENDS nibunhou nibunhou-plot ${package_docs} ${packaging_out}/changelog.gz ${package_inputs}
      ${PROJECT_SOURCE_DIR}/plot/pgnuplot ${PROJECT_SOURCE_DIR}/packaging/control
      ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/packaging/depends
    COMMENT "Making ${deb}" VERBATIM)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${package_script} archive ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${NIBUNHOU_TARGET}
      ${archive}
    DEPENDS nibunhou_static nibunhou-plot_static ${NIBUNHOU_MAN_PAGES} ${package_inputs}
      ${PROJECT_SOURCE_DIR}/plot/pgnuplot ${PROJECT_SOURCE_DIR}/packaging/README-linux.md
    COMMENT "Making ${archive}" VERBATIM)
  add_custom_target(nibunhou_packages ALL DEPENDS ${deb} ${archive})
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
      COMMAND ${NIBUNHOU_GROFF} -man -Tascii -P-c -P-b -P-u ${PROJECT_BINARY_DIR}/man/${page}.1
        > ${text}
      DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1 VERBATIM)
    list(APPEND package_docs ${text})
  endforeach()
  add_custom_target(nibunhou_package_docs ALL DEPENDS ${package_docs})
  # The README of the zip is the one written for its users, not the developers' README.md.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${package_docs} DESTINATION .)
  set(zip ${package_dir}/nibunhou-${PROJECT_VERSION}-win64.zip)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${package_script} zip ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${zip}
    DEPENDS nibunhou nibunhou-plot ${package_docs} ${package_inputs}
      ${PROJECT_SOURCE_DIR}/plot/pgnuplot.cmd ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt
    COMMENT "Making ${zip}" VERBATIM)
  add_custom_target(nibunhou_packages ALL DEPENDS ${zip})
else()
  message(FATAL_ERROR "NIBUNHOU_PACKAGE is deb or zip, not '${NIBUNHOU_PACKAGE}'")
endif()
