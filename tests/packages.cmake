# The release set (packaging/build): made and unpacked once; then, for x86-64 and every target of
# cmake/targets.txt, one table of tests over its two packages, the .deb and the static archive:
# the package's contents (files, Depends and hardening for the .deb; static linking for the
# archive), its nibunhou through the outcome table and its nibunhou-plot against a recording
# pgnuplot, under qemu-user where the processor is foreign (the .deb's programs with the target's
# C library from /usr/TRIPLE, the static ones without any). Besides: lintian over every .deb, the
# zip and its .exe under wine, the browser page (the set takes the one the test build made and
# web.page runs, instead of building it again; make reproducible builds it from scratch),
# SHA256SUMS, one version throughout, and a real install and removal of the amd64 package where
# that is allowed.

# x86-64 itself, then the lines of cmake/targets.txt: NAME TRIPLE QEMU DEBIAN-ARCH.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/targets.txt target_lines REGEX "^[^#]")
set(package_targets "x86_64 x86_64-linux-gnu - amd64" ${target_lines})

find_program(NIBUNHOU_LINTIAN lintian)
find_program(NIBUNHOU_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(NIBUNHOU_GROFF groff)
find_program(NIBUNHOU_HARDENING_CHECK hardening-check)
find_program(NIBUNHOU_ZIP zip)
find_program(NIBUNHOU_UNZIP unzip)
set(package_tools_found ON)
# The browser page of the set is compared with the one the web tests build (web.cmake).
if(NOT TARGET nibunhou_web)
  set(package_tools_found OFF)
endif()
foreach(tool NIBUNHOU_MINGW_CXX NIBUNHOU_WINE NIBUNHOU_LINTIAN NIBUNHOU_DPKG_SHLIBDEPS
    NIBUNHOU_GROFF NIBUNHOU_HARDENING_CHECK NIBUNHOU_ZIP NIBUNHOU_UNZIP)
  if(NOT ${tool})
    set(package_tools_found OFF)
  endif()
endforeach()
foreach(entry IN LISTS target_lines)
  separate_arguments(entry UNIX_COMMAND "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 triple)
  list(GET entry 2 qemu)
  find_program(NIBUNHOU_CXX_${name} ${triple}-g++)
  find_program(NIBUNHOU_QEMU_${name} qemu-${qemu})
  if(NOT NIBUNHOU_CXX_${name} OR NOT NIBUNHOU_QEMU_${name})
    set(package_tools_found OFF)
  endif()
endforeach()
if(NOT package_tools_found)
  nibunhou_missing_toolchain(packages.build "the package tests need the cross compilers and \
qemu-user of cmake/targets.txt, g++-mingw-w64-x86-64-posix, wine64, lintian, dpkg-dev, groff, \
devscripts (hardening-check), zip, unzip, and the WebAssembly build (emscripten, nodejs, npm, \
gnuplot-nox)")
  return()
endif()

set(packages_out ${PROJECT_BINARY_DIR}/packages)
set(unpacked ${packages_out}/unpacked)
set(check ${CMAKE_CURRENT_SOURCE_DIR}/packages-check.sh ${PROJECT_SOURCE_DIR} ${packages_out}
  ${PROJECT_VERSION})
add_test(NAME packages.build
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-build.sh ${PROJECT_SOURCE_DIR} ${packages_out}
    ${PROJECT_VERSION} ${PROJECT_BINARY_DIR}/web/nibunhou.html ${PROJECT_BINARY_DIR}/targets)
set_tests_properties(packages.build PROPERTIES FIXTURES_SETUP packages)
set(package_tests packages.sums)
add_test(NAME packages.sums COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-sums.sh ${packages_out})
add_test(NAME packages.version
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-version.sh ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})

set(deb_architectures)
foreach(entry IN LISTS package_targets)
  separate_arguments(entry UNIX_COMMAND "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 triple)
  list(GET entry 3 arch)
  list(APPEND deb_architectures ${arch})
  set(deb_bin ${unpacked}/deb-${arch}/usr/bin)
  set(static_bin ${unpacked}/linux-${name}/nibunhou-${PROJECT_VERSION}-linux-${name}/bin)
  set(runner)
  set(deb_env "NIBUNHOU_PROGRAM=${deb_bin}/nibunhou")
  set(static_env "NIBUNHOU_PROGRAM=${static_bin}/nibunhou")
  if(NOT name STREQUAL "x86_64")
    set(runner ${NIBUNHOU_QEMU_${name}})
    list(APPEND deb_env "NIBUNHOU_RUNNER=${runner}" "QEMU_LD_PREFIX=/usr/${triple}")
    list(APPEND static_env "NIBUNHOU_RUNNER=${runner}")
  endif()
  set(t packages.${name})
  add_test(NAME ${t}.deb COMMAND ${check} deb ${arch} ${triple})
  add_test(NAME ${t}.static COMMAND ${check} static ${name} ${triple})
  add_test(NAME ${t}.deb_outcomes COMMAND dialogue_test "--gtest_filter=Outcomes/*")
  add_test(NAME ${t}.static_outcomes COMMAND dialogue_test "--gtest_filter=Outcomes/*")
  add_test(NAME ${t}.deb_plot
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-plot.sh ${deb_bin}/nibunhou-plot ${runner})
  add_test(NAME ${t}.static_plot
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-plot.sh ${static_bin}/nibunhou-plot ${runner})
  set_tests_properties(${t}.deb_outcomes ${t}.deb_plot PROPERTIES ENVIRONMENT "${deb_env}")
  # The static programs run with no library root: they need none.
  set_tests_properties(${t}.static_outcomes ${t}.static_plot PROPERTIES
    ENVIRONMENT "${static_env}" ENVIRONMENT_MODIFICATION "QEMU_LD_PREFIX=unset:")
  list(APPEND package_tests ${t}.deb ${t}.static ${t}.deb_outcomes ${t}.static_outcomes
    ${t}.deb_plot ${t}.static_plot)
endforeach()

# lintian once over all the .debs: its start is most of its time.
add_test(NAME packages.lintian COMMAND ${check} lintian ${deb_architectures})
add_test(NAME packages.win64.zip COMMAND ${check} zip)
add_test(NAME packages.web COMMAND ${check} web ${PROJECT_BINARY_DIR}/web/nibunhou.html)
add_test(NAME packages.win64.outcomes COMMAND dialogue_test "--gtest_filter=Outcomes/*")
set_tests_properties(packages.win64.outcomes PROPERTIES
  FIXTURES_REQUIRED "packages;wine"
  ENVIRONMENT "${wine_env};NIBUNHOU_RUNNER=${NIBUNHOU_WINE};NIBUNHOU_CRLF=1;\
NIBUNHOU_PROGRAM=${unpacked}/win64/nibunhou-${PROJECT_VERSION}-win64/nibunhou.exe")
# The zip's plot command with its pgnuplot.cmd, against the recording gnuplot.exe.
add_test(NAME packages.win64.plot
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows-plot.sh ${NIBUNHOU_WINE}
    ${unpacked}/win64/nibunhou-${PROJECT_VERSION}-win64 ${PROJECT_BINARY_DIR}/windows-stand-in)
set_tests_properties(packages.win64.plot PROPERTIES
  FIXTURES_REQUIRED "packages;wine" ENVIRONMENT "${wine_env}")

add_test(NAME packages.dpkg_install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packages-dpkg.sh ${packages_out}
    $<TARGET_FILE:dialogue_test> ${PROJECT_VERSION})
set_tests_properties(packages.dpkg_install PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped:")
set_tests_properties(${package_tests} packages.lintian packages.win64.zip packages.web
  packages.dpkg_install PROPERTIES FIXTURES_REQUIRED packages)
