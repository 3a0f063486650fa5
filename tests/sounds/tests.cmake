# The sounds are data, not C++: a Python check guards their format, levels
# and loop joints, and that they match what the generator writes today.
add_test(NAME sounds_check COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/sounds/check.py ${CMAKE_SOURCE_DIR}/assets/sounds)
