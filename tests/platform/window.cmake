if(TARGET PkgConfig::SDL2)
  add_executable(test_window
    ${CMAKE_CURRENT_LIST_DIR}/window_keys_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_backend_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sharp_scale_test.cpp)
  target_link_libraries(test_window PRIVATE platform PkgConfig::SDL2 GTest::gtest_main)
  gtest_discover_tests(test_window)
endif()

# A hand-run check on a desktop (not a test, not installed).
if(TARGET PkgConfig::SDL2)
  add_executable(window_demo EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/window_demo.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/demo_text.h)
  target_link_libraries(window_demo PRIVATE platform)
endif()
