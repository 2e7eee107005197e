# The browser page of the release set in the browser engines, each Debian's own, driven by the npm
# drivers of package-lock.json (tests/page/browsers.mjs), with the tests' one set of helpers
# (tests/page/harness.mjs). Each test web.NAME is tests/page/NAME.mjs, and is described in that
# file's header alone.
# The programs that the checks of web.page, web.lesson, web.table, web.guide and web.pick compare
# the page's with: the native program observed (its halvings), the native f (its values), and the
# page's own program as built.
set(observed_env "NIBUNHOU_OBSERVED_BIN=$<TARGET_FILE:nibunhou_observed>")
set(program_env "NIBUNHOU_PAGE_PROGRAM=${web_program}")
set(programs_env ${observed_env} "NIBUNHOU_VALUES_BIN=$<TARGET_FILE:nibunhou_values>"
  ${program_env})

# In Chromium alone: web.page (tests/page/page.mjs).
if(NOT NIBUNHOU_CHROMIUM)
  nibunhou_missing_toolchain(web.page "the browser page's test needs the Debian package chromium")
else()
  add_test(NAME web.page
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/page.mjs ${web_page} ${PROJECT_BINARY_DIR}/web
      ${nibunhou_release_dir}/plot/plot.svg)
  set_tests_properties(web.page PROPERTIES ENVIRONMENT "NIBUNHOU_CHROMIUM=${NIBUNHOU_CHROMIUM}"
    FIXTURES_REQUIRED release)
  # The programs that its search's checks compare the page's with.
  set_property(TEST web.page APPEND PROPERTY ENVIRONMENT ${programs_env})
endif()

# The programs of the engines (tests/page/browsers.mjs): where one is missing, the engine that
# needs it reports the tests over the engines as skipped, never passed; with CI=true it is an error
# here.
find_program(NIBUNHOU_FIREFOX NAMES firefox-esr firefox)
find_program(NIBUNHOU_WEBKIT_DRIVER WebKitWebDriver)
find_program(NIBUNHOU_MINIBROWSER MiniBrowser
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/webkit2gtk-4.1
    /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/webkit2gtk-4.0 NO_DEFAULT_PATH)
find_program(NIBUNHOU_XVFB Xvfb)
set(engines_env "NIBUNHOU_CHROMIUM=${NIBUNHOU_CHROMIUM}")
set(engines_missing)
foreach(program FIREFOX:firefox-esr WEBKIT_DRIVER:WebKitWebDriver MINIBROWSER:MiniBrowser XVFB:Xvfb)
  string(REPLACE ":" ";" program "${program}")
  list(GET program 0 variable)
  list(GET program 1 name)
  if(NIBUNHOU_${variable})
    list(APPEND engines_env "NIBUNHOU_${variable}=${NIBUNHOU_${variable}}")
  else()
    # Set and empty: the engine that needs it is skipped, and no other is looked for.
    list(APPEND engines_env "NIBUNHOU_${variable}=")
    string(APPEND engines_missing " ${name}")
  endif()
endforeach()
if(engines_missing)
  # As nibunhou_missing_toolchain does, but for the engines that lack them alone.
  set(why "the page's test in Firefox and WebKit needs the Debian packages firefox-esr, \
webkit2gtk-driver and xvfb (tools/install-deps web); missing:${engines_missing}")
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${why}")
  endif()
  message(WARNING
    "${why}; the engines without them report the tests over the engines as skipped")
endif()
# nibunhou_engines_test(NAME [SCRIPT]): the test web.NAME, node tests/page/SCRIPT.mjs (NAME.mjs
# where not given) on the set's page with its pictures in web/ of the build, over the three
# engines (harness.mjs: engineRun), skipped where the engines that ran passed and others are
# absent. What each tests: its file's header.
function(nibunhou_engines_test name)
  set(script ${name})
  if(ARGC GREATER 1)
    set(script ${ARGV1})
  endif()
  add_test(NAME web.${name}
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/${script}.mjs ${web_page}
      ${PROJECT_BINARY_DIR}/web)
  set_tests_properties(web.${name} PROPERTIES ENVIRONMENT "${engines_env}"
    SKIP_REGULAR_EXPRESSION "(^|\n)skipped:" FIXTURES_REQUIRED release)
endfunction()
nibunhou_engines_test(engines)
nibunhou_engines_test(look)
nibunhou_engines_test(lang)
nibunhou_engines_test(classroom)

# In Chromium alone: web.phone (tests/page/phone.mjs; what it tests: its header).
if(NOT NIBUNHOU_CHROMIUM)
  nibunhou_missing_toolchain(web.phone "the page's phone test needs the Debian package chromium")
else()
  add_test(NAME web.phone
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/phone.mjs ${web_page}
      ${PROJECT_BINARY_DIR}/web)
  set_tests_properties(web.phone PROPERTIES ENVIRONMENT "NIBUNHOU_CHROMIUM=${NIBUNHOU_CHROMIUM}"
    FIXTURES_REQUIRED release)
endif()

nibunhou_engines_test(lesson)
nibunhou_engines_test(plots)
nibunhou_engines_test(policy)
# The controls that stay still, the status at the closing prompt, the steps said, refused links.
nibunhou_engines_test(controls)
# web.table (tests/page/table.mjs): the search's table whole on a screen, held to the program's
# halvings.
nibunhou_engines_test(table)
# web.guide (tests/page/guide.mjs): the first screen as a guide, the program's words glossed and
# the method; its numbers the program's own.
nibunhou_engines_test(guide)
set_property(TEST web.guide APPEND PROPERTY ENVIRONMENT ${observed_env} ${program_env})
# The student who predicts each halving, and the worksheet to print.
nibunhou_engines_test(predict)
# web.pick: the ends picked on the graph, held against the native programs' f and runs.
nibunhou_engines_test(pick)
# The programs that their checks compare the page's with (programs_env, above).
set_property(TEST web.lesson web.table web.pick APPEND PROPERTY ENVIRONMENT ${programs_env})
# web.runs: the runs of the visit kept, shown again from their own halvings, and compared.
nibunhou_engines_test(runs)

# web.html (tests/page/html.mjs): the page as the Nu HTML Checker (npm's vnu-jar) reads it, on
# Debian's Java.
find_program(NIBUNHOU_JAVA java)
if(NOT NIBUNHOU_JAVA)
  nibunhou_missing_toolchain(web.html
    "the page's HTML check needs Java (the Debian package default-jre-headless)")
else()
  add_test(NAME web.html
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/html.mjs ${web_page} ${PROJECT_BINARY_DIR}/web)
  set_tests_properties(web.html PROPERTIES ENVIRONMENT "NIBUNHOU_JAVA=${NIBUNHOU_JAVA}"
    SKIP_REGULAR_EXPRESSION "(^|\n)skipped:" FIXTURES_REQUIRED release)
endif()
# The page speaks the browser's language, and WebKit takes it from the locale (Chromium and
# Firefox, as driven, say en-US): web.engines, which reads the English texts, and web.lang run in
# the C locale, whatever the machine's.
set_property(TEST web.engines web.lang APPEND PROPERTY ENVIRONMENT "LC_ALL=C.UTF-8")

# The browser tests are the longest of the suite: started first, they run beside the many short
# ones instead of after them, where the last of them would keep one core busy alone.
set_tests_properties(web.page web.engines web.look web.phone web.lang web.classroom web.lesson
  web.plots web.policy web.table web.guide web.controls web.predict web.pick
  PROPERTIES COST 1000)
