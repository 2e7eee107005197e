# The browser page of the release set in the browser engines, each Debian's own, driven by the npm
# drivers of package-lock.json (tests/page/: each test is described in its file's header).
if(NOT NIBUNHOU_CHROMIUM)
  nibunhou_missing_toolchain(web.page "the browser page's test needs the Debian package chromium")
else()
  add_test(NAME web.page
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/page.mjs ${web_page} ${PROJECT_BINARY_DIR}/web
      ${nibunhou_release_dir}/plot/plot.svg)
  set_tests_properties(web.page PROPERTIES ENVIRONMENT "NIBUNHOU_CHROMIUM=${NIBUNHOU_CHROMIUM}"
    FIXTURES_REQUIRED release)
  # The page's test compares its table and plot of the search with the native build that observes
  # it and the polynomial's values.
  set_property(TEST web.page APPEND PROPERTY ENVIRONMENT
    "NIBUNHOU_OBSERVED_BIN=$<TARGET_FILE:nibunhou_observed>"
    "NIBUNHOU_VALUES_BIN=$<TARGET_FILE:nibunhou_values>" "NIBUNHOU_PAGE_PROGRAM=${web_program}")
endif()

# The page in the three browser engines, each Debian's own (web/engines-test.mjs, over
# web/engines.mjs): Chromium, Firefox ESR driven over WebDriver BiDi and WebKitGTK's MiniBrowser
# through WebKitWebDriver on an Xvfb display of its own, the same typed sessions in each, the
# program's bytes and exit status first; then each engine's time from opening the page to the
# first prompt (engines-figures.txt, which web/bench prints). An engine that is not installed
# reports the test as skipped, never passed; with CI=true it is an error here.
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
  message(WARNING "${why}; the engines without them report web.engines as skipped")
endif()
# nibunhou_engines_test(NAME SCRIPT): the test web.NAME, node web/SCRIPT.mjs on the set's page
# with its pictures in web/ of the build, in the three engines (web/engines.mjs: engineRun), and
# skipped where the engines that ran passed and others are absent.
function(nibunhou_engines_test name script)
  add_test(NAME web.${name}
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/${script}.mjs ${web_page}
      ${PROJECT_BINARY_DIR}/web)
  set_tests_properties(web.${name} PROPERTIES ENVIRONMENT "${engines_env}"
    SKIP_REGULAR_EXPRESSION "(^|\n)skipped:" FIXTURES_REQUIRED release)
endfunction()
nibunhou_engines_test(engines engines)

# How the page looks and how it is read, in the same three engines (web/test-look.mjs): a session
# typed line by line, the program's bytes and exit status first; axe-core (pinned by the lockfile)
# finds nothing for WCAG 2.1 A and AA before, during and after a run; the output announced as it
# comes; every control reached and used by keyboard; at 1280 and at 360 pixels every line of the
# program one row of the terminal, every character one cell, no scroll bar; scrolling back by
# keyboard and wheel. Writes web-ENGINE-1280.png and web-ENGINE-360.png (docs/ holds copies).
nibunhou_engines_test(look look)

# The page on an emulated touch phone in Debian's chromium (web/test-phone.mjs): each way in which
# on-screen keyboards deliver text, Enter and Backspace, with the screen-reader switch off and on;
# the program's bytes and exit status first, and a tap on the terminal gives the typing its field.
# Then on a desktop's screen with the switch on, where the typing goes to that field too.
if(NOT NIBUNHOU_CHROMIUM)
  nibunhou_missing_toolchain(web.phone "the page's phone test needs the Debian package chromium")
else()
  add_test(NAME web.phone
    COMMAND ${NIBUNHOU_NODE} ${CMAKE_CURRENT_LIST_DIR}/phone.mjs ${web_page}
      ${PROJECT_BINARY_DIR}/web)
  set_tests_properties(web.phone PROPERTIES ENVIRONMENT "NIBUNHOU_CHROMIUM=${NIBUNHOU_CHROMIUM}"
    FIXTURES_REQUIRED release)
endif()

# The page in English and Japanese (web/test-lang.mjs, over web/engines.mjs), in the three
# engines: opened with ?lang=ja, a whole session, the program's bytes and exit status first, then
# every text of the page's dictionary (web/i18n.js) in Japanese and none of its English left; the
# switch to English in place (?lang=en in the address) and a session in English; in Chromium, the
# browser's language ja-JP alone choosing Japanese. Absent engines are skipped, as in web.engines.
nibunhou_engines_test(lang lang)
nibunhou_engines_test(plots plots)
# The page speaks the browser's language, and WebKit takes it from the locale (Chromium and
# Firefox, as driven, say en-US): the sessions of web.engines, which read the English texts, and
# web.lang run in the C locale, whatever the machine's.
set_property(TEST web.engines web.lang APPEND PROPERTY ENVIRONMENT "LC_ALL=C.UTF-8")

# The browser tests are the longest of the suite: started first, they run beside the many short
# ones instead of after them, where the last of them would keep one core busy alone.
set_tests_properties(web.page web.engines web.look web.phone web.lang PROPERTIES COST 1000)
