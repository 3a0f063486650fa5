# Two copies of the game started together on one data folder, and a holder killed outright.
if(TARGET cauldron AND TARGET cauldron-save)
  add_test(NAME persistence/two_copies
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/persistence/lock/two_copies.sh $<TARGET_FILE:cauldron>
            $<TARGET_FILE:cauldron-save> ${CMAKE_BINARY_DIR}/two-copies)
  set_tests_properties(persistence/two_copies PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()
