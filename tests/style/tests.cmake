# The tree keeps the committed .clang-format: a drifted file fails the suite and is named.
find_program(CLANG_FORMAT clang-format)
find_program(GIT git)
if(CLANG_FORMAT AND GIT AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  add_test(NAME format_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format)
else()
  message(WARNING "format_check skipped: needs clang-format, git and a git checkout")
endif()

# The layers point down only, and the codec and the save manager know nothing above them.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME layer_check COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers)
else()
  message(WARNING "layer_check skipped: needs python3")
endif()

# The architecture's tables of events and class-wide values follow the sources, and every file
# the pages name is in the tree.
if(Python3_FOUND)
  add_test(NAME docs_check COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-docs)
endif()
