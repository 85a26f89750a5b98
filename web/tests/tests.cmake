# The page's tests (label web): each serves build-web on 127.0.0.1, drives
# Debian's Chromium headless through puppeteer-core (installed into
# web/tests/node_modules by scripts/setup) and, where it compares pictures,
# runs the desktop build's capture tool for the same frames. They take turns:
# software WebGL and the capture tool each want both cores.
find_program(NODE_EXECUTABLE node REQUIRED)
set(WEB_TEST_CASES
  first-frame
  loading-bar-follows-download
  title-matches-desktop
  enter-starts-run
  space-jumps-with-sound
  sounds-unpack-to-desktop-files
  gap-ends-run-and-best-is-kept
  fast-display-keeps-sixty
  slow-callbacks-draw-once
  message-without-webgl2
  message-when-data-fails)
foreach(name ${WEB_TEST_CASES})
  add_test(NAME web.${name}
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/run.mjs
      ${CMAKE_BINARY_DIR} ${QUILLANE_NATIVE_BUILD_DIR} ${name})
  set_tests_properties(web.${name} PROPERTIES LABELS web RUN_SERIAL TRUE TIMEOUT 600)
endforeach()
