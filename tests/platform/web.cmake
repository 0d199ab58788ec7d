# The browser's key mapping is pure and is tested natively.
add_executable(test_web_keys ${CMAKE_CURRENT_LIST_DIR}/web_keys_test.cpp)
target_link_libraries(test_web_keys PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_web_keys)

# The wrappers of library calls the browser build lacks, against the library.
add_executable(test_portable ${CMAKE_CURRENT_LIST_DIR}/portable_test.cpp)
target_link_libraries(test_portable PRIVATE platform GTest::gtest_main)
gtest_discover_tests(test_portable)
# The same with the printf search, the fallback's fallback where fmt's
# headers are not installed.
add_executable(test_portable_printf ${CMAKE_CURRENT_LIST_DIR}/portable_test.cpp
               ${PROJECT_SOURCE_DIR}/src/platform/portable.cpp)
target_compile_definitions(test_portable_printf PRIVATE VIBE_NO_DRAGONBOX)
target_include_directories(test_portable_printf PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(test_portable_printf PRIVATE GTest::gtest_main)
gtest_discover_tests(test_portable_printf TEST_PREFIX printf.)
