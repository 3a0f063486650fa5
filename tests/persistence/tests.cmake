# The persistence suite runs the game and reads what it wrote with the cauldron-save tool.
if(TARGET cauldron_tests_persistence AND TARGET cauldron-save)
  target_compile_definitions(cauldron_tests_persistence PRIVATE
    CAULDRON_SAVE_TOOL="$<TARGET_FILE:cauldron-save>")
  add_dependencies(cauldron_tests_persistence cauldron-save)
endif()
