/*
 * Reads the bubble shapes and checks them against the recipes, so that a potion's own colour and
 * its wrong colours can be told apart by shape as well. The first loop builds the table and
 * searches it as it grows, to catch a colour claimed twice; the second looks up every recipe's
 * colours in the finished table. The recipes must therefore be in the content before this runs.
 */
#include "content/BubbleShapesReader.h"

#include <set>
#include <string>

#include "content/JsonEntry.h"

namespace cauldron {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Used for messages only; colours that differ after the seventh character of their text print
// alike.
std::string Hex(const Color& c) {
    return c.ToHex().substr(0, 7);
}

}  // namespace

BubbleShapes BubbleShapesReader::Read(const ContentFile& file, const AssetFiles& assets,
                                      const GameContent& content) {
    const JsonEntry root(file, "", file.Root(), {"shapes"});
    const nlohmann::json& list = root.List("shapes");
    BubbleShapes table;
    std::set<std::string> names;
    std::set<std::string> pictures;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonEntry entry(file, JsonEntry::LabelFor("shape", list[i], "name", i), list[i],
                              {"name", "picture", "colours"});
        BubbleShape shape;
        shape.name = entry.Text("name");
        if (!names.insert(shape.name).second)
            entry.Fail("name", "another shape already has this name");
        shape.picture = Picture{entry.RelativePath("picture")};
        assets.RequirePicture(entry, "picture", shape.picture);
        if (!pictures.insert(shape.picture.key).second)
            entry.Fail("picture", "another shape already draws this picture");
        shape.colours = entry.Colours("colours");
        if (shape.colours.empty())
            entry.Fail("colours", "empty; a shape is there for the colours it marks");
        for (const Color& colour : shape.colours) {
            // The current shape joins the table only after this loop, so a hit is always an
            // earlier shape: if the first lists a red, a second listing the same red fails and
            // names the first.
            if (const BubbleShape* other = table.For(colour); other != nullptr) {
                entry.Fail("colours", Hex(colour) + " is already the colour of shape " +
                                          Quoted(other->name) + "; a colour wears one shape");
            }
        }
        table.shapes.push_back(std::move(shape));
    }
    for (const FinalResultFormula* recipe : content.Recipes()) {
        const std::string where = "recipe " + Quoted(recipe->Name) + ": ";
        const BubbleShape* own = table.For(recipe->PotionColor);
        if (own == nullptr) {
            file.Fail(where + "its PotionColor " + Hex(recipe->PotionColor) +
                      " is in no shape's colours");
        }
        for (const Color& wrong : recipe->WrongColors) {
            const BubbleShape* shape = table.For(wrong);
            if (shape == nullptr)
                file.Fail(where + "its wrong colour " + Hex(wrong) + " is in no shape's colours");
            // Comparing pointers is enough, because each colour belongs to one shape and the table
            // no longer grows. Two wrong colours may share a shape, as long as it is not the
            // potion's own.
            if (shape == own) {
                file.Fail(where + "its wrong colour " + Hex(wrong) +
                          " wears the potion's own shape " + Quoted(own->name) +
                          ", so only its colour tells the bubbles apart");
            }
        }
    }
    return table;
}

}  // namespace cauldron
