# One test executable per test folder, each registered as one CTest entry with its layer label.
#
#   vym_add_gtest(NAME test_x LABEL runtime SOURCES a.cpp b.cpp [LIBS ...] [ENV VAR=value ...])
#   vym_add_test_variant(NAME test_x_cet TARGET test_x LABEL util ENV TZ=CET-1CEST [ARGS ...])

set(VYM_TEST_ENV "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "QT_QPA_PLATFORM=offscreen")
if(VYM_SANITIZE STREQUAL "thread")
  # Qt's own synchronisation is invisible to ThreadSanitizer; its reports there are suppressed.
  list(APPEND VYM_TEST_ENV "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
endif()
# Tests of the GUI library run on Qt's offscreen platform, which leaks its screen at exit. Qt is built
# without frame pointers, so only full stacks (slow unwinding, GUI tests only) show the plugin that
# the suppression names; a suppression on shallow stacks would hide leaked objects of ours too.
set(VYM_GUI_TEST_ENV "")
if(VYM_SANITIZE STREQUAL "address")
  set(VYM_GUI_TEST_ENV "ASAN_OPTIONS=fast_unwind_on_malloc=0"
                       "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endif()

function(vym_add_gtest)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vym_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE vym_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(_env ${VYM_TEST_ENV})
  if(T_LIBS MATCHES "VyManagerGui|vym_gui_")
    list(APPEND _env ${VYM_GUI_TEST_ENV})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${_env};${T_ENV}" TIMEOUT 600)
endfunction()

function(vym_add_test_variant)
  cmake_parse_arguments(T "" "NAME;TARGET;LABEL" "ENV;ARGS" ${ARGN})
  add_test(NAME ${T_NAME} COMMAND ${T_TARGET} ${T_ARGS})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${VYM_TEST_ENV};${T_ENV}"
                                            TIMEOUT 600)
endfunction()
