# The save codec's suite needs two things besides its own sources: Mono's compiler builds the
# .NET peer (tests/nrbf/peer/SavePeer.cs) into the build tree, and the cauldron-save tool.
# Without Mono the peer tests fail loudly at run time rather than skip: scripts/setup installs it.
if(TARGET cauldron_tests_nrbf)
  find_program(CAULDRON_MCS mcs)
  find_program(CAULDRON_MONO mono)
  set(nrbf_peer_dir ${CMAKE_BINARY_DIR}/nrbf-peer)
  # The output name makes the assembly "Assembly-CSharp", the library name our files carry.
  set(nrbf_peer ${nrbf_peer_dir}/Assembly-CSharp.exe)
  set(nrbf_peer_extended ${nrbf_peer_dir}-extended/Assembly-CSharp.exe)
  if(CAULDRON_MCS AND CAULDRON_MONO)
    add_custom_command(OUTPUT ${nrbf_peer}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${nrbf_peer_dir}
      COMMAND ${CAULDRON_MCS} -nologo -warnaserror+ -out:${nrbf_peer}
              ${CMAKE_CURRENT_LIST_DIR}/peer/SavePeer.cs
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/peer/SavePeer.cs
      COMMENT "Building the .NET save peer with Mono")
    # The same peer as a later release would build it, with a field the game does not have.
    add_custom_command(OUTPUT ${nrbf_peer_extended}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${nrbf_peer_dir}-extended
      COMMAND ${CAULDRON_MCS} -nologo -warnaserror+ -define:EXTENDED -out:${nrbf_peer_extended}
              ${CMAKE_CURRENT_LIST_DIR}/peer/SavePeer.cs
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/peer/SavePeer.cs
      COMMENT "Building the .NET save peer of a later release with Mono")
    add_custom_target(cauldron_nrbf_peer DEPENDS ${nrbf_peer} ${nrbf_peer_extended})
    add_dependencies(cauldron_tests_nrbf cauldron_nrbf_peer)
    set(nrbf_mono ${CAULDRON_MONO})
  else()
    message(WARNING "Mono (mcs, mono) not found: the save codec's .NET peer tests will fail. "
                    "Run scripts/setup.")
    set(nrbf_mono mono)
  endif()
  target_compile_definitions(cauldron_tests_nrbf PRIVATE
    CAULDRON_NRBF_PEER="${nrbf_peer}"
    CAULDRON_NRBF_PEER_EXTENDED="${nrbf_peer_extended}"
    CAULDRON_MONO="${nrbf_mono}"
    CAULDRON_SAVE_TOOL="$<TARGET_FILE:cauldron-save>")
  add_dependencies(cauldron_tests_nrbf cauldron-save)

  # A short fuzz run of the save reader. libFuzzer needs clang, and the rest of the build uses
  # g++, so the fuzzer is a project of its own, configured and built by the test itself.
  add_test(NAME nrbf_fuzz_short
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}/fuzz-nrbf
      -DSECONDS=20
      -P ${CMAKE_SOURCE_DIR}/fuzz/RunShort.cmake)
  set_tests_properties(nrbf_fuzz_short PROPERTIES TIMEOUT 600 LABELS fuzz)

  # scripts/fuzz's count of executions, on the logs of a job that finished (its final stats,
  # then the recommended dictionary's "######" lines) and of one stopped before its stats.
  add_test(NAME nrbf_fuzz_count_runs
    COMMAND sh -c "test \"$(\"$0\"/fuzz/count-runs \"$0\"/tests/nrbf/fuzz-logs/finished.log \"$0\"/tests/nrbf/fuzz-logs/stopped.log)\" = 159322"
            ${CMAKE_SOURCE_DIR})
endif()
