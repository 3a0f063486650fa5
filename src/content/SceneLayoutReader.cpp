/*
 * Reads the scene's index file, then the files it lists in that order, into one tree of node
 * blueprints. A single MadeNodes record is passed from file to file: it holds the paths made so
 * far, which of them are user interface, and the templates, so a later file can attach to or start
 * from what an earlier one gave. Within a file, templates are taken in before attachments. A node
 * with "use" is first merged with its templates as plain JSON and then read like any other, so
 * checks happen on the merged result.
 */
#include "content/SceneLayoutReader.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "content/ContentError.h"
#include "content/ContentFile.h"
#include "content/JsonEntry.h"
#include "content/SceneComponentReader.h"

namespace cauldron {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The root's path is empty and adds no slash: "" and "Shop" give "Shop", then "Shop" and "Shelf"
// give "Shop/Shelf". Paths in MadeNodes have this form, and an attachment's "parent" must match it
// exactly.
std::string Join(std::string_view parent, std::string_view name) {
    return parent.empty() ? std::string(name) : std::string(parent) + "/" + std::string(name);
}

// Node names make up the paths that scripts and the scene code use: no separator, no index
// brackets, nothing empty.
bool UsableName(std::string_view name) {
    return !name.empty() && name.find_first_of("/[]") == std::string_view::npos;
}

// Numbers fails unless the list holds exactly two, so both indexes exist.
Vector2 Pair(const JsonEntry& entry, std::string_view field) {
    const auto numbers = SceneComponentReader::Numbers(entry, field, 2);
    return {numbers[0], numbers[1]};
}

// The order of the steps matters: the fields that set several members at once come first, and
// those for a single member then refine them.
void ReadRect(const JsonEntry& entry, RectTransform& rect) {
    if (entry.Has("stretch")) {
        const auto insets = SceneComponentReader::Numbers(entry, "stretch", 4);
        // Replaces the whole rectangle, so it has to come before the other fields or it would wipe
        // out what they set.
        rect = RectTransform::Stretch(insets[0], insets[1], insets[2], insets[3]);
    }
    if (entry.Has("anchor")) {
        if (entry.Has("stretch"))
            entry.Fail("anchor", "cannot be given with \"stretch\"");
        // One point serves as both anchors and the pivot. With "anchor": [0.5, 1] all three become
        // (0.5, 1); adding "pivot": [0.5, 0.5] then changes the pivot alone.
        const Vector2 anchor = Pair(entry, "anchor");
        rect.anchorMin = anchor;
        rect.anchorMax = anchor;
        rect.pivot = anchor;
    }
    if (entry.Has("anchorMin"))
        rect.anchorMin = Pair(entry, "anchorMin");
    if (entry.Has("anchorMax"))
        rect.anchorMax = Pair(entry, "anchorMax");
    if (entry.Has("pivot"))
        rect.pivot = Pair(entry, "pivot");
    if (entry.Has("position"))
        rect.anchoredPosition = Pair(entry, "position");
    if (entry.Has("size"))
        rect.sizeDelta = Pair(entry, "size");
    if (entry.Has("scale"))
        rect.localScale = Pair(entry, "scale");
}

// For world nodes only. Fields that are left out keep the Transform's defaults, and the rotation
// is a single number, not a vector.
void ReadTransform(const JsonEntry& entry, Transform& transform) {
    if (entry.Has("position"))
        transform.localPosition = entry.Vector("position");
    if (entry.Has("scale"))
        transform.localScale = entry.Vector("scale");
    if (entry.Has("rotation"))
        transform.rotation = entry.Number("rotation");
}

// A node description that other nodes start from with "use".
struct Template {
    // Kept as raw JSON, and as a copy, since the file it came from is gone by the time a later
    // file uses it. Its fields cannot be checked yet: which ones are allowed depends on whether it
    // ends up in the world or in the user interface.
    nlohmann::json node;
    std::string file;  // as messages name it
    // Set when a node's chain of templates reaches this one, and tested after the last file.
    bool used = false;
};

// What the files read so far have made.
struct MadeNodes {
    // Every path, with the names of its children; "" is the root.
    std::map<std::string, std::set<std::string>> children{{"", {}}};
    // The paths of user-interface nodes.
    std::set<std::string> ui;
    // By template name, shared by the files, so a name can be given only once.
    std::map<std::string, Template> templates;
};

// Covers the fields of both rectangles and world transforms, because a merge happens before it is
// known which of the two the node will be.
bool IsPlaceField(std::string_view field) {
    static const std::set<std::string_view> place = {"stretch",   "anchor", "anchorMin",
                                                     "anchorMax", "pivot",  "position",
                                                     "size",      "scale",  "rotation"};
    return place.contains(field);
}

// A node that starts from a template: the node's own fields replace the template's, except that
// its components overlay the template's component of the same type (the first not yet
// overlaid; others are added), and its children merge into the template's child of the same
// name (others are added). A node that gives any place field gives its whole place.
nlohmann::json Merge(const nlohmann::json& base, const nlohmann::json& over) {
    // Works on a copy, so the template stays as written for the next node that uses it.
    nlohmann::json out = base;
    bool placed = false;
    for (const auto& [field, ignored] : over.items())
        placed = placed || IsPlaceField(field);
    // The template's place is dropped as a whole. If it has "stretch" and the node gives "anchor",
    // keeping both would make ReadRect refuse the pair; if it has "size" and the node gives only
    // "position", the size goes as well.
    if (placed) {
        // erase returns the following element, so the iterator advances in just one of the two
        // cases.
        for (auto it = out.begin(); it != out.end();)
            it = IsPlaceField(it.key()) ? out.erase(it) : std::next(it);
    }
    for (const auto& [field, value] : over.items()) {
        // Lists are combined only if both sides are lists. Otherwise the node's value simply
        // replaces the template's, and a value of the wrong kind is reported later, when the
        // merged node is read.
        const bool bothLists = out.contains(field) && out[field].is_array() && value.is_array();
        if (field == "components" && bothLists) {
            nlohmann::json& components = out[field];
            std::vector<bool> overlaid(components.size(), false);
            for (const nlohmann::json& component : value) {
                bool done = false;
                for (std::size_t i = 0; i < components.size() && !done; ++i) {
                    if (overlaid[i] || !component.is_object() || !components[i].is_object() ||
                        !component.contains("type") ||
                        components[i].value("type", nlohmann::json()) != component["type"])
                        continue;
                    // Copied field by field, so what the node leaves out keeps the template's
                    // value.
                    for (const auto& [key, v] : component.items())
                        components[i][key] = v;
                    overlaid[i] = done = true;
                }
                if (!done)
                    components.push_back(component);
            }
        } else if (field == "children" && bothLists) {
            nlohmann::json& children = out[field];
            for (const nlohmann::json& child : value) {
                // Children without a readable name match nothing and are added as they are;
                // ReadNode reports them later.
                auto same = std::find_if(children.begin(), children.end(), [&](const auto& c) {
                    return c.is_object() && child.is_object() && c.contains("name") &&
                           child.contains("name") && c["name"] == child["name"];
                });
                // Merging recurses, so a node can change something deep inside a template by
                // repeating only the names on the way down. The matched child keeps its place
                // among its siblings, while added ones come after them.
                if (same != children.end())
                    *same = Merge(*same, child);
                else
                    children.push_back(child);
            }
        } else {
            out[field] = value;
        }
    }
    return out;
}

// Reads the nodes and templates of one file. It holds references only, so the file, the assets
// path and the record must outlive it; the record is shared with the readers of the other files
// and grows as nodes are read.
class FileReader {
  public:
    FileReader(const ContentFile& file, const std::filesystem::path& assets, MadeNodes& made)
        : file_(file), assets_(assets), made_(made) {}

    // Attachments must be read in order, since a parent has to be in the record already. It may
    // come from an earlier attachment of the same file.
    SceneAttachment ReadAttachment(const nlohmann::json& value, std::size_t index) {
        const JsonEntry entry(file_, "attachment #" + std::to_string(index + 1), value,
                              {"parent", "nodes"});
        SceneAttachment attachment;
        attachment.file = file_.DisplayName();
        // A missing parent becomes null and fails the same test as one of the wrong kind. The
        // value is looked at directly because an empty text is valid here: it means the root.
        const nlohmann::json& parent = entry.Has("parent") ? value.at("parent") : nlohmann::json();
        if (!parent.is_string())
            entry.Fail("parent", "expected the path of a node (\"\" for the root), got " +
                                     JsonEntry::Describe(parent));
        attachment.parentPath = parent.get<std::string>();
        const auto found = made_.children.find(attachment.parentPath);
        if (found == made_.children.end()) {
            entry.Fail("parent",
                       Quoted(attachment.parentPath) + " names no node made by an earlier file");
        }
        // User interface is inherited across files: a node attached below a canvas takes rectangle
        // fields even though the canvas stands in another file.
        const bool ui = made_.ui.contains(attachment.parentPath);
        const nlohmann::json& nodes = entry.List("nodes");
        // Blueprints own their components through unique_ptr, so they are moved into the list and
        // cannot be copied.
        for (const nlohmann::json& node : nodes)
            attachment.nodes.push_back(ReadNode(node, attachment.parentPath, ui));
        return attachment;
    }

  private:
  public:
    // "templates": {"Name": NODE, ...}; a name is given once across all files.
    void ReadTemplates(const nlohmann::json& templates) {
        // Only the outer shape and the name are checked here. A "use" inside a template is not
        // looked up yet, so templates of one file may refer to each other in any order.
        for (const auto& [name, node] : templates.items()) {
            const std::string label = "template " + Quoted(name);
            if (!node.is_object())
                file_.Fail(label + ": expected a node, got " + JsonEntry::Describe(node));
            if (made_.templates.contains(name)) {
                file_.Fail(label + ": a template of this name is given by " +
                           made_.templates[name].file);
            }
            made_.templates[name] = Template{node, file_.DisplayName(), false};
        }
    }

  private:
    // Reads one node and, through recursion, its children. The name and the canvas flag are first
    // taken leniently, straight from the JSON, because the messages need the path and the list of
    // allowed fields depends on the flag; the strict reading follows through the entry.
    NodeBlueprint ReadNode(const nlohmann::json& value, const std::string& parentPath,
                           bool parentUi) {
        // ReadUsing calls back here with the "use" field resolved and removed, so this branch is
        // taken at most once for a node.
        if (value.is_object() && value.contains("use"))
            return ReadUsing(value, parentPath, parentUi);
        std::string name;
        if (value.is_object() && value.contains("name") && value.at("name").is_string())
            name = value.at("name").get<std::string>();
        const std::string path = Join(parentPath, name);
        const std::string label = "node " + Quoted(path);
        const bool canvas = value.is_object() && value.contains("canvas") &&
                            value.at("canvas").is_boolean() && value.at("canvas").get<bool>();
        const bool ui = parentUi || canvas;
        // insert reports whether the name was new, so registering and testing for duplicates are
        // one step. An empty name is left for the strict check below, which gives a clearer
        // message.
        if (!name.empty() && !made_.children[parentPath].insert(name).second) {
            file_.Fail(label + ": " + "a node of this name is already under " +
                       (parentPath.empty() ? std::string("the root") : Quoted(parentPath)) +
                       "; paths must name one node");
        }
        // World nodes stand at a point; user-interface nodes fill a rectangle of their parent.
        const JsonEntry entry =
            ui && !canvas
                ? JsonEntry(file_, label, value,
                            {"name", "active", "components", "children", "stretch", "anchor",
                             "anchorMin", "anchorMax", "pivot", "position", "size", "scale"})
            : canvas ? JsonEntry(file_, label, value,
                                 {"name", "active", "canvas", "components", "children"})
                     : JsonEntry(file_, label, value,
                                 {"name", "active", "canvas", "components", "children", "position",
                                  "scale", "rotation"});
        if (!UsableName(entry.Text("name"))) {
            entry.Fail("name",
                       Quoted(name) + " cannot name a node: it must not hold '/', '[' or ']'");
        }
        // Read for its kind only: a "canvas" that is not true or false must not pass unnoticed.
        entry.Flag("canvas", false);
        if (canvas && parentUi)
            entry.Fail("canvas", "a canvas cannot lie inside another canvas");
        // Indexing creates an empty set, which makes the path a known parent even if the node has
        // no children. It has to exist before the children are read and before later attachments
        // look for it.
        made_.children[path];
        if (ui)
            made_.ui.insert(path);

        NodeBlueprint node;
        node.name = name;
        node.active = entry.Flag("active", true);
        node.canvas = canvas;
        node.ui = ui;
        // A canvas is user interface itself, so neither this test nor the next applies to it, and
        // its rectangle and transform both keep their defaults.
        if (ui && !canvas)
            ReadRect(entry, node.rect);
        if (!ui)
            ReadTransform(entry, node.transform);
        if (entry.Has("components")) {
            const nlohmann::json& list = entry.List("components");
            const SceneComponentReader components(file_, assets_);
            for (std::size_t i = 0; i < list.size(); ++i) {
                // The same string is passed for each component, and only a scroll view that gives
                // "content" writes to it.
                node.components.push_back(components.Read(label, list[i], i, node.scrollContent));
            }
        }
        if (entry.Has("children")) {
            // The children get this node's path and kind, so everything below a canvas is user
            // interface.
            for (const nlohmann::json& child : entry.List("children"))
                node.children.push_back(ReadNode(child, path, ui));
        }
        // Has to wait until the children are read. Only nodes described inside this one count, not
        // those a later attachment adds under it.
        if (!node.scrollContent.empty() && !HasDescendant(node, node.scrollContent)) {
            file_.Fail(label + ": ScrollView: field \"content\": " + Quoted(node.scrollContent) +
                       " names no node below this one");
        }
        return node;
    }

    // Expects an object holding "use", which ReadNode has tested. It merges the chain of templates
    // into one description and reads that.
    NodeBlueprint ReadUsing(const nlohmann::json& value, const std::string& parentPath,
                            bool parentUi) {
        const std::string name = value.value("name", nlohmann::json()).is_string()
                                     ? value["name"].get<std::string>()
                                     : std::string();
        const std::string path = Join(parentPath, name);
        const std::string label = "node " + Quoted(path);
        // A template may itself start from another; its children start afresh.
        nlohmann::json merged = value;
        std::vector<std::string> chain;
        std::string origin;
        // Each round removes "use" and lays the node over the template, which may bring in a "use"
        // of its own. If a node uses A and A uses B, the first round gives the node over A and the
        // second gives that over B, so the nearest description wins.
        while (merged.contains("use")) {
            const nlohmann::json use = merged["use"];
            const std::string wanted = use.is_string() ? use.get<std::string>() : std::string();
            const auto found = made_.templates.find(wanted);
            if (found == made_.templates.end()) {
                file_.Fail(label + ": field \"use\": " + JsonEntry::Describe(use) +
                           " names no template of this file or an earlier one");
            }
            // Without this, A using B and B using A would never end. The chain belongs to one
            // node, so using the same template for several nodes is no fault.
            if (std::find(chain.begin(), chain.end(), wanted) != chain.end())
                file_.Fail(label + ": field \"use\": template " + Quoted(wanted) + " uses itself");
            chain.push_back(wanted);
            found->second.used = true;
            // Remembers the first template file that is not this one. It stays empty when the
            // templates are all from this file, and then the error passes through unchanged.
            if (origin.empty() && found->second.file != file_.DisplayName())
                origin = found->second.file;
            merged.erase("use");
            merged = Merge(found->second.node, merged);
        }
        try {
            return ReadNode(merged, parentPath, parentUi);
        } catch (const ContentError& error) {
            // The fault may lie in the template, written in another file; the innermost node
            // that uses one is named.
            const std::string message = error.what();
            // The error climbs through the enclosing nodes, and each of them that uses a template
            // catches it too. A message that already carries the note is passed on, so it is added
            // only once.
            if (origin.empty() || message.find(" uses template ") != std::string::npos)
                throw;
            throw ContentError(message + " (" + label + " uses template " + Quoted(chain.front()) +
                               " of " + origin + ")");
        }
    }

    // Follows the path one name at a time: for "View/Content" it finds the child "View" and asks
    // it for "Content". Sibling names are unique, so the first match decides and there is no need
    // to try the others.
    static bool HasDescendant(const NodeBlueprint& node, std::string_view relative) {
        const auto slash = relative.find('/');
        const std::string_view first = relative.substr(0, slash);
        for (const NodeBlueprint& child : node.children) {
            if (child.name != first)
                continue;
            return slash == std::string_view::npos ||
                   HasDescendant(child, relative.substr(slash + 1));
        }
        return false;
    }

    const ContentFile& file_;
    const std::filesystem::path& assets_;
    MadeNodes& made_;
};

// "pictures": {"Name": ["a.svg", ...], ...}; a name is given once across all files.
void ReadPictureLists(const ContentFile& file, const nlohmann::json& lists,
                      const std::filesystem::path& assets,
                      std::map<std::string, std::vector<Picture>>& out) {
    // The order inside a list is kept, so an entry's position can serve as its index.
    for (const auto& [name, list] : lists.items()) {
        const std::string label = "pictures " + Quoted(name);
        // An empty list is refused along with other kinds, so code that picks from a named list
        // finds at least one picture.
        if (!list.is_array() || list.empty())
            file.Fail(label + ": expected a list of pictures, got " + JsonEntry::Describe(list));
        if (out.contains(name))
            file.Fail(label + ": a list of this name is given by an earlier file");
        std::vector<Picture>& pictures = out[name];
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Counts from 0, as in pictures "Pot"[0], whereas attachments and components are
            // counted from 1.
            const std::string at = label + "[" + std::to_string(i) + "]: ";
            // A picture in a list must name a file, whereas a component's picture field may be
            // empty.
            if (!list[i].is_string() || list[i].get<std::string>().empty())
                file.Fail(at + "expected the name of a picture, got " +
                          JsonEntry::Describe(list[i]));
            const Picture picture{list[i].get<std::string>()};
            std::error_code status;
            // The path test comes first, so the disk is asked only about paths inside the folders.
            // The part after '?' is left out of both tests but kept in the stored picture.
            if (!JsonEntry::IsInsideRelativePath(picture.File()) ||
                !std::filesystem::is_regular_file(assets / "sprites" / picture.File(), status))
                file.Fail(at + Quoted(picture.File()) + " is not a picture under assets/sprites");
            pictures.push_back(picture);
        }
    }
}

}  // namespace

// Checks the list of files completely before reading any of them, so a fault in the index is
// reported ahead of faults in the scene.
SceneLayout SceneLayoutReader::Load(const std::filesystem::path& sceneFolder,
                                    const std::filesystem::path& assetsFolder) {
    const ContentFile index = ContentFile::Read(sceneFolder, kIndexFile);
    const JsonEntry root(index, "", index.Root(), {"files"});
    const nlohmann::json& files = root.List("files");

    std::vector<std::string> listed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string field = "files[" + std::to_string(i) + "]";
        // The kind is tested first because get throws the JSON library's own exception on a value
        // that is not text, which would lack the file and field.
        if (!files[i].is_string() || !JsonEntry::IsInsideRelativePath(files[i].get<std::string>()))
            root.Fail(field, JsonEntry::Describe(files[i]) + " is not a file name in this folder");
        const std::string name = files[i].get<std::string>();
        // The index counts as already listed, so it cannot be read as a scene file.
        if (name == kIndexFile || std::find(listed.begin(), listed.end(), name) != listed.end())
            root.Fail(field, Quoted(name) + " is listed twice");
        listed.push_back(name);
    }
    // A file dropped into the folder but never listed would silently be left out of the scene.
    std::error_code status;
    // If the folder cannot be opened, this form of the iterator yields no items instead of
    // throwing.
    for (const auto& item : std::filesystem::directory_iterator(sceneFolder, status)) {
        const std::string name = item.path().filename().string();
        if (item.path().extension() == ".json" && name != kIndexFile &&
            std::find(listed.begin(), listed.end(), name) == listed.end()) {
            root.Fail("files",
                      Quoted(name) + " is in the folder but not listed, so it would not be built");
        }
    }

    SceneLayout layout;
    // Lives across the whole loop, as this is what lets one file build on another.
    MadeNodes made;
    for (const std::string& name : listed) {
        const ContentFile file = ContentFile::Read(sceneFolder, name);
        const JsonEntry entry(file, "", file.Root(), {"templates", "attach", "pictures"});
        // Made anew for each file, with the shared record passed in. The file itself ends with
        // this round of the loop, so whatever must last is copied into the record or the layout.
        FileReader reader(file, assetsFolder, made);
        if (entry.Has("templates"))
            reader.ReadTemplates(entry.Object("templates"));
        if (entry.Has("attach")) {
            const nlohmann::json& attachments = entry.List("attach");
            for (std::size_t i = 0; i < attachments.size(); ++i)
                layout.attachments.push_back(reader.ReadAttachment(attachments[i], i));
        }
        if (entry.Has("pictures"))
            ReadPictureLists(file, entry.Object("pictures"), assetsFolder, layout.pictureLists);
    }
    // A template is checked where it is used; one that nothing uses would hide its faults.
    for (const auto& [name, unused] : made.templates) {
        if (!unused.used) {
            throw ContentError(unused.file + ": template " + Quoted(name) +
                               ": nothing uses it, so it is never checked; use it or remove it");
        }
    }
    return layout;
}

}  // namespace cauldron
