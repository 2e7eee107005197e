# The targets of cmake/targets.txt, for CMake: NIBUNHOU_TARGETS lists their names in the file's
# order, and NIBUNHOU_TARGET_<NAME>_TRIPLE, _QEMU and _ARCH give each one's columns. Every part of
# the build that needs the list takes it from here.
set(nibunhou_targets_file ${CMAKE_CURRENT_LIST_DIR}/targets.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nibunhou_targets_file})
file(STRINGS ${nibunhou_targets_file} nibunhou_target_lines REGEX "^[^# \t]")
set(NIBUNHOU_TARGETS)
foreach(line IN LISTS nibunhou_target_lines)
  string(REGEX MATCHALL "[^ \t]+" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "cmake/targets.txt: not NAME TRIPLE QEMU DEBIAN-ARCH: ${line}")
  endif()
  list(GET fields 0 name)
  list(APPEND NIBUNHOU_TARGETS ${name})
  list(GET fields 1 NIBUNHOU_TARGET_${name}_TRIPLE)
  list(GET fields 2 NIBUNHOU_TARGET_${name}_QEMU)
  list(GET fields 3 NIBUNHOU_TARGET_${name}_ARCH)
endforeach()
