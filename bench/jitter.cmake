# SPDX-License-Identifier: GPL-3.0-or-later
# The receive path's jitter buffer on arrival traces of the local network's impaired links, against
# the fixed cushion it replaced, the best fixed delay, and speexdsp's jitter buffer where installed.
if(TARGET quokka_testnet)
  add_executable(bench_jitter ${CMAKE_CURRENT_LIST_DIR}/jitter_bench.cpp)
  target_link_libraries(bench_jitter PRIVATE quokka_core quokka_testnet)
  find_path(SPEEXDSP_INCLUDE speex/speex_jitter.h)
  find_library(SPEEXDSP_LIBRARY speexdsp)
  if(SPEEXDSP_INCLUDE AND SPEEXDSP_LIBRARY)
    target_include_directories(bench_jitter PRIVATE ${SPEEXDSP_INCLUDE})
    target_link_libraries(bench_jitter PRIVATE ${SPEEXDSP_LIBRARY})
    target_compile_definitions(bench_jitter PRIVATE QUOKKA_BENCH_SPEEXDSP=1)
  endif()
endif()
