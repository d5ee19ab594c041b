# SPDX-License-Identifier: GPL-3.0-or-later
# The receive path under a talking station of the local network, played into ALSA's file device.
if(TARGET quokka_testnet)
  add_executable(bench_link ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp)
  target_link_libraries(bench_link PRIVATE quokka_core quokka_testnet)
  target_compile_definitions(bench_link PRIVATE
    QUOKKA_ASOUND_FILE_CONF="${PROJECT_SOURCE_DIR}/tests/support/asound-file.conf")
endif()
