target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_compile_definitions(vibe_bench PRIVATE VIBE_EXE="$<TARGET_FILE:vibe>")
add_dependencies(vibe_bench vibe)
