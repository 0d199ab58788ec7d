# The browser's key mapping is pure and is tested natively.
add_executable(test_web_keys ${CMAKE_CURRENT_LIST_DIR}/web_keys_test.cpp)
target_link_libraries(test_web_keys PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_web_keys)

# The wrappers of library calls the browser build lacks, against the library.
add_executable(test_portable ${CMAKE_CURRENT_LIST_DIR}/portable_test.cpp)
target_link_libraries(test_portable PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_portable)
