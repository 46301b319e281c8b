# quelvar_add_test(NAME name SOURCES file... [LIBS target...] [QT | MAIN target])
#
# Builds one GoogleTest executable, links GoogleTest's main (or, with QT, our
# Qt-aware main from tests/support that creates the QApplication; or the
# library MAIN names, which brings a main of its own), and registers it with
# CTest. Every test runs with QT_QPA_PLATFORM=offscreen so the widget tests
# need no display, and with a private settings folder, data folder and
# history file (QUELVAR_HISTORY), so no test reads or writes the user's own
# settings or training history.
function(quelvar_add_test)
  cmake_parse_arguments(ARG "QT" "NAME;MAIN" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest quelvar_warnings)
  if(ARG_QT)
    target_link_libraries(${ARG_NAME} PRIVATE quelvar_testsupport Qt6::Test Qt6::Widgets)
  elseif(ARG_MAIN)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_MAIN})
  else()
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${ARG_NAME} COMMAND $<TARGET_FILE:${ARG_NAME}>)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.home)
  set_tests_properties(${ARG_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;HOME=${scratch};QUELVAR_HISTORY=${scratch}/data/history.sqlite"
    TIMEOUT 300)
endfunction()
