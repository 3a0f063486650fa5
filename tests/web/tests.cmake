# The web build played by touch in Debian's Chromium (tests/web/browser_test.js). scripts/test
# builds the page (build/web) and installs the browser first; the test fails when either is
# missing rather than passing without a look, unless CAULDRON_SKIP_WEB=1 asks to leave it out.
add_test(NAME web/browser
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/run_browser_test.sh ${CMAKE_SOURCE_DIR}/build/web
          ${CMAKE_BINARY_DIR}/web-test $<TARGET_FILE:cauldron>)
set_tests_properties(web/browser PROPERTIES LABELS web TIMEOUT 600 SKIP_RETURN_CODE 77)

# What scripts/web serves a player: the page's files only, gzipped where the browser takes it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME web/serve
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/serve_test.py ${CMAKE_SOURCE_DIR}/scripts/web-serve)
endif()
