add_executable(test_term_picture ${CMAKE_CURRENT_LIST_DIR}/term_picture_test.cpp)
target_link_libraries(test_term_picture PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_term_picture)
