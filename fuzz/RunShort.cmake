# Builds the save reader's fuzzer with clang and runs it for SECONDS seconds over a copy of the
# committed seed corpus. Called by ctest (tests/nrbf/tests.cmake) with SOURCE_DIR, BUILD_DIR and
# SECONDS; fails on a missing clang, a failed build or any finding of the fuzzer.
find_program(clangxx NAMES clang++ clang++-14)
if(NOT clangxx)
  message(FATAL_ERROR "clang++ not found: the fuzz run needs clang and libclang-rt-14-dev (scripts/setup)")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/fuzz -B ${BUILD_DIR} -G Ninja
          -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${clangxx}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the fuzzer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} -j4 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the fuzzer failed")
endif()
# The fuzzer adds what it finds to its first corpus folder: keep that out of the source tree.
file(REMOVE_RECURSE ${BUILD_DIR}/corpus-work)
file(COPY ${SOURCE_DIR}/fuzz/corpus/save_reader/ DESTINATION ${BUILD_DIR}/corpus-work)
execute_process(
  COMMAND ${BUILD_DIR}/save_reader_fuzz -max_total_time=${SECONDS} -max_len=65536 -timeout=10
          -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${BUILD_DIR}/
          ${BUILD_DIR}/corpus-work
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (see the artifact in ${BUILD_DIR})")
endif()
