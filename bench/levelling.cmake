# SPDX-License-Identifier: GPL-3.0-or-later
# Receive levelling: three stations at different levels through the client's ReceiveLeveller.
add_executable(bench_rx_levelling ${CMAKE_CURRENT_LIST_DIR}/rx_levelling_bench.cpp)
target_include_directories(bench_rx_levelling PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_rx_levelling PRIVATE quokka_core)
