# Numeric benchmarks: our solvers beside LAPACK and Eigen on the same inputs.
# LAPACK and Eigen are linked into the benchmark binary only.
find_package(LAPACK REQUIRED)
find_package(Eigen3 REQUIRED NO_MODULE)
target_sources(vibe_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/numeric_bench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/exact_bench.cpp)
target_link_libraries(vibe_bench PRIVATE numeric LAPACK::LAPACK Eigen3::Eigen)
