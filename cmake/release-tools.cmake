# The programs of packaging/tools.txt, for CMake, as tools/install-deps reads them (it runs before
# CMake is there, and so is the one reader of the file).
# nibunhou_release_tools(COMMANDS PACKAGES PARTS PART... [TARGETS NAME...]): in COMMANDS, the
# programs that the PARTs need, those that are for a target of cmake/targets.txt for the targets
# NAME alone; in PACKAGES, the Debian package of each.
# nibunhou_missing_release_tools(MISSING PARTS PART... [TARGETS NAME...]): in MISSING, those of
# them that this machine lacks, each as "PROGRAM (Debian package PACKAGE)".
set(nibunhou_install_deps ${CMAKE_CURRENT_LIST_DIR}/../tools/install-deps)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${nibunhou_install_deps}
  ${CMAKE_CURRENT_LIST_DIR}/../packaging/tools.txt ${CMAKE_CURRENT_LIST_DIR}/targets.txt)
function(nibunhou_release_tools commands_out packages_out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PARTS;TARGETS")
  execute_process(COMMAND sh ${nibunhou_install_deps} --tools ${arg_PARTS}
    OUTPUT_VARIABLE lines ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "tools/install-deps --tools ${arg_PARTS}: ${status}: ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${lines}")
  set(commands)
  set(packages)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE " " ";" fields "${line}")
    list(GET fields 0 name)
    if(name STREQUAL "-" OR name IN_LIST arg_TARGETS)
      list(GET fields 1 command)
      list(GET fields 2 package)
      list(APPEND commands ${command})
      list(APPEND packages ${package})
    endif()
  endforeach()
  set(${commands_out} ${commands} PARENT_SCOPE)
  set(${packages_out} ${packages} PARENT_SCOPE)
endfunction()

function(nibunhou_missing_release_tools missing_out)
  nibunhou_release_tools(commands packages ${ARGN})
  set(missing)
  foreach(program package IN ZIP_LISTS commands packages)
    find_program(NIBUNHOU_TOOL_${program} ${program})
    if(NOT NIBUNHOU_TOOL_${program})
      list(APPEND missing "${program} (Debian package ${package})")
    endif()
  endforeach()
  set(${missing_out} ${missing} PARENT_SCOPE)
endfunction()
