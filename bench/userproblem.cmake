# The user-defined problem's expressions beside the built-in modules.
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/userproblem_bench.cpp)
target_link_libraries(vibe_bench PRIVATE investigations uservariant platform)

