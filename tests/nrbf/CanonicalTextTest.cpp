#include <gtest/gtest.h>

#include "nrbf/SampleSaves.h"
#include "persistence/nrbf/CanonicalText.h"

namespace cauldron::nrbf {
namespace {

TEST(CanonicalText, PrintsAndParsesBack) {
    for (const Save& save : {samples::Small(), samples::Generated(30), Save{}}) {
        const std::string text = CanonicalText::Print(save);
        const auto parsed = CanonicalText::Parse(text);
        ASSERT_TRUE(std::holds_alternative<Save>(parsed))
            << std::get<TextError>(parsed).Describe();
        EXPECT_EQ(std::get<Save>(parsed), save);
    }
}

}  // namespace
}  // namespace cauldron::nrbf
