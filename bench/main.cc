// Placeholder translation unit: the benchmarks live in bench/*.cpp.
