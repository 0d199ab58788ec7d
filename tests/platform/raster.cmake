add_executable(test_raster
  ${CMAKE_CURRENT_LIST_DIR}/raster_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_test.cpp)
target_link_libraries(test_raster PRIVATE platform PNG::PNG ZLIB::ZLIB GTest::gtest_main)
gtest_discover_tests(test_raster)
