# The investigation runs without screen work.
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/investigations_bench.cpp)
target_link_libraries(vibe_bench PRIVATE investigations platform)
# The batch writer's rows, CSV before and now and .npy.
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/batch_rows_bench.cpp)
# A frame of the Motion view, drawn and encoded for the terminals.
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/motion_bench.cpp)
