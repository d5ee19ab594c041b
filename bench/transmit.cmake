# SPDX-License-Identifier: GPL-3.0-or-later
# Transmit benchmarks: CPU per captured-and-sent frame, send-interval jitter with capture paced by a
# private PulseAudio, resident memory over a long VOX session. scripts/bench runs build/bench/bench_transmit.
add_executable(bench_transmit ${CMAKE_CURRENT_LIST_DIR}/transmit_bench.cpp)
target_include_directories(bench_transmit PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_transmit PRIVATE quokka_core quokka_testnet)

# Mouth to ear through a local master: the capture loop sending, the client's link receiving.
add_executable(bench_mouth_to_ear ${CMAKE_CURRENT_LIST_DIR}/mouth_to_ear_bench.cpp)
target_include_directories(bench_mouth_to_ear PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_mouth_to_ear PRIVATE quokka_core quokka_testnet)

# Transmit processing: the two candidate libraries on synthetic speech in a noisy room.
pkg_check_modules(BENCH_WEBRTC_APM IMPORTED_TARGET webrtc-audio-processing)
pkg_check_modules(BENCH_SPEEXDSP IMPORTED_TARGET speexdsp)
if(BENCH_WEBRTC_APM_FOUND AND BENCH_SPEEXDSP_FOUND)
  add_executable(bench_tx_processing ${CMAKE_CURRENT_LIST_DIR}/tx_processing_bench.cpp)
  target_link_libraries(bench_tx_processing PRIVATE quokka_core PkgConfig::BENCH_WEBRTC_APM PkgConfig::BENCH_SPEEXDSP)
endif()
