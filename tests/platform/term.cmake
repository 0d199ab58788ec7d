add_executable(test_term
  ${CMAKE_CURRENT_LIST_DIR}/term_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term_fuzz_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term_screen_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/term_tty_test.cpp)
target_link_libraries(test_term PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_term)

# A hand-run check in a real terminal (not a test, not installed).
add_executable(term_demo EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/term_demo.cpp
               ${CMAKE_CURRENT_LIST_DIR}/demo_text.h)
target_link_libraries(term_demo PRIVATE platform)
