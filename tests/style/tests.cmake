# The tree keeps the committed .clang-format: a drifted file fails the suite and is named.
find_program(CLANG_FORMAT clang-format)
find_program(GIT git)
if(CLANG_FORMAT AND GIT AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  add_test(NAME format_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format)
else()
  message(WARNING "format_check skipped: needs clang-format, git and a git checkout")
endif()
