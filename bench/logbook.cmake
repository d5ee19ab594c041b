# SPDX-License-Identifier: GPL-3.0-or-later
# Logbook benchmarks: refilling the Logbook list and exporting ADIF, 100 000 records each.
# scripts/bench runs build/bench/bench_logbook (offscreen widgets; no display needed).
if(TARGET benchmark::benchmark)
  add_executable(bench_logbook ${CMAKE_CURRENT_LIST_DIR}/logbook_bench.cpp)
  target_link_libraries(bench_logbook PRIVATE quokka_ui benchmark::benchmark)
endif()
