add_executable(test_headless ${CMAKE_CURRENT_LIST_DIR}/key_script_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/headless_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/cp866_test.cpp)
target_link_libraries(test_headless PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_headless)
