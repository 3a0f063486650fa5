#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "nrbf/SaveData.h"
#include "nrbf/TextError.h"

namespace cauldron::nrbf {

// The save as text, one fact a line, so that a save can be read, diffed, edited and compared with
// what another implementation reads from the same file:
//
//   ItemsCapData.Count=1
//   ItemsCapData[0].Name="Mandrake"
//   ItemsCapData[0].Cap=3
//   AchivementsData=null
//
// Members come in Save order, fields in declared order. Ints are decimal, flags true or false,
// texts null or double-quoted with \\ \" \n \r \t escaped, \uXXXX (lower-case hex) for the other
// characters below 0x20 and for 0x7f, and every other character as raw UTF-8.
class CanonicalText {
  public:
    static std::string Print(const Save& save);

    // The exact inverse of Print; anything else is rejected with its line. Lines may end in \r\n,
    // and the last line's \n may be missing, so that a text edited on any system still reads.
    static std::variant<Save, TextError> Parse(std::string_view text);

    // One text value in canonical form.
    static void AppendQuoted(std::string& out, std::string_view text);
};

}  // namespace cauldron::nrbf
