# SPDX-License-Identifier: GPL-3.0-or-later
# Station-file benchmark: indexing a generated 300 000-row RadioID user file and looking up
# callsigns that are not cached yet, against a scan from the top in the same run.
# scripts/bench runs build/bench/bench_station; the file is generated in a temporary directory.
add_executable(bench_station ${CMAKE_CURRENT_LIST_DIR}/station_bench.cpp)
target_link_libraries(bench_station PRIVATE quokka_core)
