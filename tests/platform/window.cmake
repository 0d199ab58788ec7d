if(TARGET PkgConfig::SDL2)
  add_executable(test_window
    ${CMAKE_CURRENT_LIST_DIR}/window_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_backend_test.cpp)
  target_link_libraries(test_window PRIVATE platform PkgConfig::SDL2 GTest::gtest_main)
  gtest_discover_tests(test_window)
endif()
