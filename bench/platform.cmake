target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/term_flush_bench.cpp)
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/term_picture_bench.cpp)
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/term_blink_bench.cpp)
