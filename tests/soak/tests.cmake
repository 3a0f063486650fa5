# A short soak: the random player's first 25 restarts (seed 1, the same taps on any machine),
# each checked to load what the quit saved. scripts/soak MINUTES runs the long one on the
# release build, where memory is judged too.
if(TARGET cauldron-soak)
  add_test(NAME soak_short
    COMMAND cauldron-soak --restarts 25 --minutes 4 --seed 1
            --work ${CMAKE_BINARY_DIR}/soak-short)
  set_tests_properties(soak_short PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endif()
