target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/raster_bench.cpp)
target_link_libraries(vibe_bench PRIVATE platform)
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/plot_bench.cpp)
target_link_libraries(vibe_bench PRIVATE graphics)
