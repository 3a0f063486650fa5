/*
 * Checks the text form of a save in both directions. The first two tests print a Save, parse the
 * text and compare the Saves; the second also pins the exact text and parses an edited copy of it.
 * The last one feeds Parse broken text and checks the line and part of the message in the
 * TextError. Parse returns either a Save or a TextError, so the tests assert which one it holds
 * before they use it.
 */
#include <gtest/gtest.h>

#include "nrbf/CanonicalText.h"
#include "nrbf/SampleSaves.h"

namespace cauldron::nrbf {
namespace {

TEST(CanonicalText, PrintsAndParsesBack) {
    for (const Save& save : {samples::Small(), samples::Generated(30), Save{}}) {
        const std::string text = CanonicalText::Print(save);
        const auto parsed = CanonicalText::Parse(text);
        ASSERT_TRUE(std::holds_alternative<Save>(parsed)) << std::get<TextError>(parsed).Describe();
        EXPECT_EQ(std::get<Save>(parsed), save);
    }
}

}  // namespace
}  // namespace cauldron::nrbf

namespace cauldron::nrbf {
namespace {

TEST(CanonicalText, EscapesWhatCannotStandRawAndKeepsTheRestAsUtf8) {
    Save save;
    save.AchivementsData = std::nullopt;
    // The name holds a backslash followed by n and then a real newline. They have to print
    // differently, as \\n and \n, or Parse could not tell them apart.
    save.ItemsCapData->emplace_back("q\"b\\n\nr\rt\t\x01\x1f\x7f \xc3\xa9\xe2\x9c\x93", -5);
    save.ItemsCapData->emplace_back(std::nullopt, 0);
    const std::string text = CanonicalText::Print(save);
    EXPECT_EQ(text,
              "ItemsCapData.Count=2\n"
              "ItemsCapData[0].Name=\"q\\\"b\\\\n\\nr\\rt\\t\\u0001\\u001f\\u007f "
              "\xc3\xa9\xe2\x9c\x93\"\n"
              "ItemsCapData[0].Cap=-5\n"
              "ItemsCapData[1].Name=null\n"
              "ItemsCapData[1].Cap=0\n"
              "AchivementsData=null\n"
              "CharacterData.Count=0\n"
              "ItemsData.Count=0\n"
              "PotioneData.Count=0\n"
              "PotioneInventoryData.Count=0\n");
    // Upper-case hex, CRLF line ends and a missing last newline still read.
    std::string edited = text;
    edited.replace(edited.find("\\u001f"), 6, "\\u001F");
    edited.pop_back();
    // Print escapes newlines inside texts, so each one found here ends a line. The insert moves it
    // to at + 1, so the search resumes at at + 2; from at + 1 it would find the same newline again
    // and never finish.
    for (std::size_t at = edited.find('\n'); at != std::string::npos;
         at = edited.find('\n', at + 2)) {
        edited.insert(at, "\r");
    }
    const auto parsed = CanonicalText::Parse(edited);
    ASSERT_TRUE(std::holds_alternative<Save>(parsed)) << std::get<TextError>(parsed).Describe();
    EXPECT_EQ(std::get<Save>(parsed), save);
}

TEST(CanonicalText, RejectsBadTextWithItsLine) {
    const std::string empty =
        "ItemsCapData.Count=0\nAchivementsData.Count=0\nCharacterData.Count=0\n"
        "ItemsData.Count=0\nPotioneData.Count=0\nPotioneInventoryData.Count=0\n";
    const std::string one = "ItemsCapData.Count=1\nItemsCapData[0].Name=";
    const std::string rest = "\nItemsCapData[0].Cap=1\n" + empty.substr(empty.find('\n') + 1);
    struct Case {
        std::string text;
        std::size_t line;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", 1, "the text ends"},
        {"ItemsData.Count=0\n", 1, "ItemsCapData.Count=N or ItemsCapData=null"},
        {"ItemsCapData.Count=-1\n", 1, "non-negative"},
        {"ItemsCapData.Count=99999999999\n", 1, "but only 0 lines follow"},
        {one + "\"a\"\n", 1, "ItemsCapData.Count=1 but only 1 lines follow"},
        {one + "\"a\"\nItemsCapData[1].Cap=1\n", 3, "expected ItemsCapData[0].Cap="},
        {one + "\"a" + rest, 2, "null or a text in double quotes"},
        {one + "\"a\"b\"" + rest, 2, "double quote inside"},
        {one + "\"a\tb\"" + rest, 2, "control characters"},
        {one + "\"\\x\"" + rest, 2, "one of the escapes"},
        {one + "\"\\u12\"" + rest, 2, "four hex digits"},
        {one + "\"\\ud800\"" + rest, 2, "surrogate"},
        {one + "\"\xff\"" + rest, 2, "valid UTF-8"},
        {one + "Null" + rest, 2, "null or a text"},
        {"ItemsCapData.Count=1\nItemsCapData[0].Name=null\nItemsCapData[0].Cap=2147483648\n", 3,
         "32-bit"},
        {"AchivementsData=null\n", 1, "ItemsCapData"},
        {empty + "extra\n", 7, "a line after the last member"},
        {empty.substr(0, 21) + "AchivementsData.Count=1\nAchivementsData[0].IsRewarded=yes\n"
                               "AchivementsData[0].Name=null\n",
         3, "true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = CanonicalText::Parse(c.text);
        ASSERT_TRUE(std::holds_alternative<TextError>(parsed));
        const TextError& error = std::get<TextError>(parsed);
        EXPECT_EQ(error.line, c.line) << error.Describe();
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.Describe();
    }
}

}  // namespace
}  // namespace cauldron::nrbf
