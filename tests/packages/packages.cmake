# The packages of the release set themselves (build/packages, unpacked by the fixture of
# release.cmake): for every target of cmake/targets.txt, the .deb's files, fields, Depends and
# hardening, and the static archive's files and static linking; the .deb's own programs (linked
# against the C library, with the target's from /usr/TRIPLE under qemu-user) through the outcome
# table, and the plot command of both packages against a recording pgnuplot. (The archive's
# nibunhou runs the whole dialogue and property tables in targets/targets.cmake.) Besides:
# lintian over every .deb, the zip and its nibunhou-plot.exe under wine (its nibunhou.exe runs
# the dialogue table in windows/windows.cmake), the page's size, SHA256SUMS, one version, and a
# real install and removal of the amd64 package where that is allowed.
find_program(NIBUNHOU_LINTIAN lintian)
find_program(NIBUNHOU_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(NIBUNHOU_HARDENING_CHECK hardening-check)
if(NOT NIBUNHOU_LINTIAN OR NOT NIBUNHOU_DPKG_SHLIBDEPS OR NOT NIBUNHOU_HARDENING_CHECK
    OR NOT NIBUNHOU_WINE)
  nibunhou_missing_toolchain(packages.deb "the package tests need lintian, dpkg-dev, devscripts \
(hardening-check) and wine64")
  return()
endif()

set(check ${CMAKE_CURRENT_LIST_DIR}/check.sh ${PROJECT_SOURCE_DIR} ${nibunhou_set_dir}
  ${nibunhou_unpacked} ${PROJECT_VERSION})
# The sources of the .deb's two programs, from their targets (cmake/sources.cmake), one program a
# line, for the check of their stack protector, which compiles them again with the commands of
# the target's release build.
set(program_sources ${CMAKE_CURRENT_BINARY_DIR}/program-sources.txt)
set(lines)
foreach(program nibunhou nibunhou-plot)
  nibunhou_program_sources(sources ${program})
  list(JOIN sources " " sources)
  string(APPEND lines "${program} ${sources}\n")
endforeach()
file(WRITE ${program_sources} "${lines}")
set(package_tests packages.sums)
add_test(NAME packages.sums
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/sums.sh ${nibunhou_set_dir})
add_test(NAME packages.version
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/version.sh ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})

set(deb_architectures)
foreach(name IN LISTS NIBUNHOU_TARGETS)
  set(triple ${NIBUNHOU_TARGET_${name}_TRIPLE})
  set(arch ${NIBUNHOU_TARGET_${name}_ARCH})
  list(APPEND deb_architectures ${arch})
  set(deb_bin ${nibunhou_unpacked}/deb-${arch}/usr/bin)
  set(static_bin ${nibunhou_unpacked}/linux-${name}/nibunhou-${PROJECT_VERSION}-linux-${name}/bin)
  set(runner)
  set(deb_env "NIBUNHOU_PROGRAM=${deb_bin}/nibunhou")
  if(NOT NIBUNHOU_TARGET_${name}_QEMU STREQUAL "-")
    set(runner ${NIBUNHOU_TOOL_qemu-${NIBUNHOU_TARGET_${name}_QEMU}-static})
    list(APPEND deb_env "NIBUNHOU_RUNNER=${runner}" "QEMU_LD_PREFIX=/usr/${triple}")
  endif()
  set(t packages.${name})
  add_test(NAME ${t}.deb
    COMMAND ${check} deb ${arch} ${triple} ${nibunhou_release_dir}/${name} ${program_sources})
  set_tests_properties(${t}.deb PROPERTIES ENVIRONMENT "NIBUNHOU_NODE=${NIBUNHOU_NODE}")
  add_test(NAME ${t}.static COMMAND ${check} static ${name} ${triple})
  nibunhou_gtest_run(${t}.deb_outcomes dialogue_test "Outcomes/*")
  add_test(NAME ${t}.deb_plot
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/plot.sh ${deb_bin}/nibunhou-plot ${runner})
  add_test(NAME ${t}.static_plot
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/plot.sh ${static_bin}/nibunhou-plot ${runner})
  set_tests_properties(${t}.deb_outcomes ${t}.deb_plot PROPERTIES ENVIRONMENT "${deb_env}")
  # The static programs run with no library root: they need none.
  set_tests_properties(${t}.static_plot PROPERTIES ENVIRONMENT_MODIFICATION "QEMU_LD_PREFIX=unset:")
  list(APPEND package_tests ${t}.deb ${t}.static ${t}.deb_outcomes ${t}.deb_plot ${t}.static_plot)
endforeach()

# lintian once over all the .debs: its start is most of its time.
add_test(NAME packages.lintian COMMAND ${check} lintian ${deb_architectures})
add_test(NAME packages.win64.zip COMMAND ${check} zip)
add_test(NAME packages.web COMMAND ${check} web)
# The zip's plot command with its pgnuplot.cmd, against the recording gnuplot.exe.
add_test(NAME packages.win64.plot
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../windows/windows-plot.sh
    ${CMAKE_CURRENT_LIST_DIR}/../windows/wine-run.sh
    ${nibunhou_unpacked}/win64/nibunhou-${PROJECT_VERSION}-win64 ${stand_in_dir})
set_tests_properties(packages.win64.plot PROPERTIES
  FIXTURES_REQUIRED "release;wine" ENVIRONMENT "${wine_env}")

add_test(NAME packages.dpkg_install
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/dpkg.sh ${nibunhou_set_dir}
    $<TARGET_FILE:dialogue_test> ${PROJECT_VERSION})
set_tests_properties(packages.dpkg_install PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped:"
  FAIL_REGULAR_EXPRESSION "${nibunhou_nothing_run}")
set_tests_properties(${package_tests} packages.lintian packages.win64.zip packages.web
  packages.dpkg_install PROPERTIES FIXTURES_REQUIRED release)
