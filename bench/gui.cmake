# SPDX-License-Identifier: GPL-3.0-or-later
# How long the window's thread is held by what the operator does: the assembled client, offscreen,
# against the local network (needs the test support library).
if(TARGET quokka_test_support)
  add_executable(bench_gui_stall ${CMAKE_CURRENT_LIST_DIR}/gui_stall_bench.cpp)
  target_link_libraries(bench_gui_stall PRIVATE quokka_test_support)
endif()
