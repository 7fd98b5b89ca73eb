# One test executable per test folder, each registered as one CTest entry with its layer label.
#
#   vym_add_gtest(NAME test_x LABEL runtime [more labels] SOURCES a.cpp b.cpp [LIBS ...] [ENV VAR=value ...])
#   vym_add_test_variant(NAME test_x_cet TARGET test_x LABEL util ENV TZ=CET-1CEST [ARGS ...])

# What every test process of a sanitizer build gets, the programs the screenshot checks run included.
# Sanitizer builds run several times slower, and maintainers run them on busy machines (about twice as
# many busy threads as cores): the tests' waits (ScaledBound) and CTest's limits stretch with them.
set(VYM_SANITIZER_ENV)
set(VYM_TEST_TIMEOUT 600)
set(VYM_TEST_BOUND_SCALE 1)
if(VYM_SANITIZE)
  set(VYM_TEST_BOUND_SCALE 10)
  list(APPEND VYM_SANITIZER_ENV "VYM_TEST_BOUND_SCALE=${VYM_TEST_BOUND_SCALE}")
  set(VYM_TEST_TIMEOUT 3600)
endif()
if(VYM_SANITIZE STREQUAL "thread")
  # Our own hand-overs through Qt are marked in the code (src/common/common_handover.h); what is left
  # are reports inside Qt, GLib and X, whose synchronisation the tool cannot see.
  list(APPEND VYM_SANITIZER_ENV "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
endif()
set(VYM_TEST_ENV "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "QT_QPA_PLATFORM=offscreen" ${VYM_SANITIZER_ENV})
# Qt 5's platform plugins never free the screen they make; the GUI processes' leak reports leave it
# out (tests/lsan.supp). Allocation stacks keep the fast unwinding: taking every one the slow way
# made the GUI tests over ten times slower.
set(VYM_GUI_TEST_ENV)
if(VYM_SANITIZE STREQUAL "address")
  list(APPEND VYM_GUI_TEST_ENV "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endif()

function(vym_add_gtest)
  cmake_parse_arguments(T "" "NAME" "LABEL;SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vym_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE vym_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(_env ${VYM_TEST_ENV} ${T_ENV})
  if("vym_gui_support" IN_LIST T_LIBS OR "vym_gui_env" IN_LIST T_LIBS)
    list(APPEND _env ${VYM_GUI_TEST_ENV})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${_env}" TIMEOUT ${VYM_TEST_TIMEOUT})
endfunction()

function(vym_add_test_variant)
  cmake_parse_arguments(T "" "NAME;TARGET;LABEL" "ENV;ARGS" ${ARGN})
  add_test(NAME ${T_NAME} COMMAND ${T_TARGET} ${T_ARGS})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${VYM_TEST_ENV};${T_ENV}"
                                            TIMEOUT ${VYM_TEST_TIMEOUT})
endfunction()

# A check of the real program under Xvfb: its executable on the program run, and the test that runs it
# with the program and the picture it saves under the build folder's screenshots/.
function(vym_add_screenshot_check)
  cmake_parse_arguments(T "" "NAME;TARGET;PICTURE;LABEL;TIMEOUT" "SOURCES" ${ARGN})
  find_program(VYM_XVFB_RUN NAMES xvfb-run)
  if(NOT VYM_XVFB_RUN)
    message(FATAL_ERROR "xvfb-run not found (Debian packages xvfb and xauth)")
  endif()
  add_executable(${T_TARGET} ${T_SOURCES})
  vym_warnings(${T_TARGET})
  target_link_libraries(${T_TARGET} PRIVATE vym_program_run)
  add_dependencies(${T_TARGET} VyManager vym_shipped_files)
  add_test(NAME ${T_NAME}
           COMMAND ${VYM_XVFB_RUN} -a -s "-screen 0 1280x800x24"
                   $<TARGET_FILE:${T_TARGET}> $<TARGET_FILE:VyManager> ${CMAKE_BINARY_DIR}/screenshots/${T_PICTURE})
  # Its waits stretch with the build's scale (ScaledBound), so its limit does too.
  math(EXPR _timeout "${T_TIMEOUT} * ${VYM_TEST_BOUND_SCALE}")
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} RESOURCE_LOCK xvfb TIMEOUT ${_timeout}
                       ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;QT_QPA_PLATFORM=xcb;${VYM_SANITIZER_ENV};${VYM_GUI_TEST_ENV}")
endfunction()
