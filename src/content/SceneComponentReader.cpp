/*
 * Builds one component from its JSON description, or stops at the first fault through a Fail call
 * that is relied on not to return. Read looks the type up in a table holding the field names that
 * type allows and, where plain field reading is enough, a function that builds it; the remaining
 * types are built in branches after the lookup. The builders start from a default-constructed
 * component and let a Fields object overwrite members only where the entry gives a value, then
 * test ranges on the result. A scroll view's content path is only passed back, because the node's
 * children have not been read at that point.
 */
#include "content/SceneComponentReader.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Light2D.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The error_code form does not throw: a path that cannot be examined gives false, so it is
// reported as a missing asset at the field that names it instead of escaping as a filesystem
// exception.
bool IsFile(const std::filesystem::path& path) {
    std::error_code status;
    return std::filesystem::is_regular_file(path, status);
}

// The fields of one entry, each read only when given so that the component's own default
// stays otherwise.
class Fields {
  public:
    // For entries whose field names are fixed where they are read, such as clips, keys and
    // transitions. Only a reference to the assets path is kept, so the path must outlive this
    // object.
    Fields(const ContentFile& file, const std::filesystem::path& assets, std::string label,
           const nlohmann::json& value, std::initializer_list<std::string_view> known)
        : entry_(file, std::move(label), value, known), assets_(assets) {}
    // For the component itself, whose list of names is put together at run time from the shared
    // fields and those of its type.
    Fields(const ContentFile& file, const std::filesystem::path& assets, std::string label,
           const nlohmann::json& value, const std::vector<std::string_view>& known)
        : entry_(file, std::move(label), value, known), assets_(assets) {}

    const JsonEntry& Entry() const { return entry_; }
    bool Has(std::string_view field) const { return entry_.Has(field); }

    void Number(std::string_view field, float& out) const {
        if (entry_.Has(field))
            out = entry_.Number(field);
    }
    void Int(std::string_view field, int& out) const {
        if (entry_.Has(field))
            out = entry_.Int(field);
    }
    // The member's current value is passed as the fallback, so an absent flag writes back what was
    // already there and no Has test is needed.
    void Flag(std::string_view field, bool& out) const { out = entry_.Flag(field, out); }
    // "#rrggbb", "#rrggbbaa", or [r, g, b, a] in 0..1 where a colour must be exact: a colour
    // that particles fade or a light blends is computed on before it becomes a pixel.
    void Colour(std::string_view field, Color& out) const {
        // Text and list forms share one field, so the kind decides the route. A value that is
        // present but not a list goes to JsonEntry::Colour, and an absent one leaves the default.
        if (!entry_.HasList(field)) {
            if (entry_.Has(field))
                out = entry_.Colour(field);
            return;
        }
        // Numbers fails unless there are exactly four, so the four indexes below exist. [1, 0.5,
        // 0, 1] passes, while [255, 128, 0, 255] has four numbers but is refused at its first
        // channel, since nothing here scales 0..255 down.
        const auto c = SceneComponentReader::Numbers(entry_, field, 4);
        for (const float channel : c) {
            if (channel < 0.0f || channel > 1.0f)
                entry_.Fail(field, entry_.Shown(field) + " has a channel outside 0..1");
        }
        out = {c[0], c[1], c[2], c[3]};
    }
    void Pair(std::string_view field, Vector2& out) const {
        if (entry_.Has(field)) {
            const auto numbers = SceneComponentReader::Numbers(entry_, field, 2);
            out = {numbers[0], numbers[1]};
        }
    }
    // Any text, the empty one included (a label the game fills in).
    void Text(std::string_view field, std::string& out) const {
        if (entry_.Has(field))
            out = entry_.AnyText(field);
    }
    // A picture under assets/sprites; what follows '?' swaps colours and is not part of the file.
    void Picture(std::string_view field, cauldron::Picture& out) const {
        // The value goes into a local first and reaches the member only after the checks.
        if (!entry_.Has(field))
            return;
        cauldron::Picture picture{entry_.AnyText(field)};
        // An empty text is accepted and replaces the default picture with an empty one, which
        // differs from leaving the field out. There is no file to look for in that case, so both
        // checks are skipped.
        if (!picture.empty()) {
            const std::string file = picture.File();
            // Tested before the disk is touched, so that a path leading out of the folders is
            // reported as such and is never joined to the assets path.
            if (!JsonEntry::IsInsideRelativePath(file)) {
                entry_.Fail(field,
                            Quoted(file) + " is not a relative path inside the game's folders");
            }
            if (!IsFile(assets_ / "sprites" / file))
                entry_.Fail(field, Quoted(file) + " is not a picture under assets/sprites");
        }
        // The whole text is kept, not just the file part: "pot.svg?x" is checked on disk as
        // "pot.svg" but stored with its colour swap.
        out = picture;
    }
    void Sound(std::string_view field, std::string& out) const {
        if (!entry_.Has(field))
            return;
        // The path rules are left to JsonEntry::RelativePath here, so only the file's existence
        // remains to be tested. Unlike a picture, a clip has no '?' part to cut off.
        const std::string clip = entry_.RelativePath(field);
        if (!IsFile(assets_ / "sounds" / clip))
            entry_.Fail(field, Quoted(clip) + " is not a sound under assets/sounds");
        out = clip;
    }
    // One of a few words.
    template <typename E>
    void Choice(std::string_view field, E& out,
                std::initializer_list<std::pair<std::string_view, E>> choices) const {
        if (!entry_.Has(field))
            return;
        const std::string word = entry_.AnyText(field);
        std::string allowed;
        // The list of allowed words grows while searching and is used only when the search runs
        // out. A "fillMethod" of "Diagonal" thus ends as "Diagonal" is not one of Horizontal,
        // Vertical, Radial. Matching is exact, so "horizontal" is refused too.
        for (const auto& [name, choice] : choices) {
            if (name == word) {
                out = choice;
                return;
            }
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        }
        entry_.Fail(field, Quoted(word) + " is not one of " + allowed);
    }

  private:
    JsonEntry entry_;
    // Held by reference and not copied, since a Fields object is made for each clip, key and
    // transition and lives only while that entry is read.
    const std::filesystem::path& assets_;
};

// Every component carries these besides its own fields.
constexpr std::string_view kType = "type";
// Handled in one place, at the end of SceneComponentReader::Read, so the per-type readers do not
// deal with it.
constexpr std::string_view kEnabled = "enabled";

// The names given to f must also stand in this type's row of the table in
// SceneComponentReader::Read; a field added in only one of the two places is either refused or
// never read. The same holds for the other readers below.
std::unique_ptr<Component> ReadImage(const Fields& f) {
    auto image = std::make_unique<Image>();
    f.Picture("picture", image->picture);
    f.Colour("color", image->color);
    f.Number("fillAmount", image->fillAmount);
    f.Choice("fillMethod", image->fillMethod,
             {{"Horizontal", FillMethod::Horizontal},
              {"Vertical", FillMethod::Vertical},
              {"Radial", FillMethod::Radial}});
    f.Flag("preserveAspect", image->preserveAspect);
    f.Number("aspect", image->aspect);
    f.Number("slice", image->slice);
    f.Number("sliceSource", image->sliceSource);
    f.Flag("raycastTarget", image->raycastTarget);
    // Checked on the member after reading, so the default is held to the same range as a given
    // value. Both 0 and 1 are allowed.
    if (image->fillAmount < 0.0f || image->fillAmount > 1.0f)
        f.Entry().Fail("fillAmount", f.Entry().Shown("fillAmount") + " is outside 0..1");
    return image;
}

// The alignment words list both the plain sides and the corners; "Left" and "TopLeft" are separate
// values, so a word must be written in full.
std::unique_ptr<Component> ReadLabel(const Fields& f) {
    auto label = std::make_unique<Label>();
    f.Text("text", label->text);
    f.Colour("color", label->color);
    f.Number("fontSize", label->fontSize);
    f.Choice("alignment", label->alignment,
             {{"Left", TextAlignment::Left},
              {"Center", TextAlignment::Center},
              {"Right", TextAlignment::Right},
              {"TopLeft", TextAlignment::TopLeft},
              {"Top", TextAlignment::Top},
              {"TopRight", TextAlignment::TopRight},
              {"BottomLeft", TextAlignment::BottomLeft},
              {"Bottom", TextAlignment::Bottom},
              {"BottomRight", TextAlignment::BottomRight}});
    f.Int("maxVisibleCharacters", label->maxVisibleCharacters);
    f.Flag("wrap", label->wrap);
    f.Flag("bold", label->bold);
    f.Colour("outline", label->outline);
    // Written as a negated comparison so that a value which is not a number would fail as well,
    // which a plain "<= 0" test would let through. Zero is refused.
    if (!(label->fontSize > 0.0f))
        f.Entry().Fail("fontSize", f.Entry().Shown("fontSize") + " is not above 0");
    return label;
}

// Has no range tests of its own: the numbers are taken over as given, negative ones included. Only
// the picture, the colour and the kind of each value can be refused here.
std::unique_ptr<Component> ReadSprite(const Fields& f) {
    auto sprite = std::make_unique<SpriteRenderer>();
    f.Picture("picture", sprite->picture);
    f.Colour("color", sprite->color);
    f.Pair("size", sprite->size);
    f.Int("sortingOrder", sprite->sortingOrder);
    f.Flag("flipX", sprite->flipX);
    f.Flag("additive", sprite->additive);
    f.Number("tapRadius", sprite->tapRadius);
    return sprite;
}

// Three members are tested after reading: the lifetime must be above 0, while the rate and the
// particle limit may be 0 but not negative. The other numbers are taken over unchecked.
std::unique_ptr<Component> ReadParticles(const Fields& f) {
    auto particles = std::make_unique<ParticleSystem>();
    f.Picture("picture", particles->picture);
    f.Flag("emitting", particles->emitting);
    f.Number("rateOverTime", particles->rateOverTime);
    f.Number("startSize", particles->startSize);
    f.Number("startSizeSpread", particles->startSizeSpread);
    f.Colour("startColor", particles->startColor);
    f.Number("startLifetime", particles->startLifetime);
    f.Number("startSpeed", particles->startSpeed);
    f.Number("direction", particles->direction);
    f.Number("spread", particles->spread);
    f.Number("gravity", particles->gravity);
    f.Pair("emitBox", particles->emitBox);
    f.Number("endSizeFactor", particles->endSizeFactor);
    f.Flag("fadeOut", particles->fadeOut);
    f.Flag("additive", particles->additive);
    f.Int("sortingOrder", particles->sortingOrder);
    f.Int("maxParticles", particles->maxParticles);
    if (!(particles->startLifetime > 0.0f))
        f.Entry().Fail("startLifetime", f.Entry().Shown("startLifetime") + " is not above 0");
    if (particles->rateOverTime < 0.0f)
        f.Entry().Fail("rateOverTime", f.Entry().Shown("rateOverTime") + " is below 0");
    if (particles->maxParticles < 0)
        f.Entry().Fail("maxParticles", f.Entry().Shown("maxParticles") + " is below 0");
    return particles;
}

std::unique_ptr<Component> ReadLight(const Fields& f) {
    auto light = std::make_unique<Light2D>();
    f.Colour("color", light->color);
    f.Number("intensity", light->intensity);
    f.Number("radius", light->radius);
    f.Int("sortingOrder", light->sortingOrder);
    return light;
}

// The clip must exist under assets/sounds when it is given; without one the component's own
// default stays and no file is looked for.
std::unique_ptr<Component> ReadAudio(const Fields& f) {
    auto audio = std::make_unique<AudioSource>();
    f.Sound("clip", audio->clip);
    f.Number("volume", audio->volume);
    f.Number("pitch", audio->pitch);
    f.Flag("loop", audio->loop);
    f.Choice("channel", audio->channel,
             {{"Effects", AudioSource::Channel::Effects}, {"Music", AudioSource::Channel::Music}});
    if (audio->volume < 0.0f || audio->volume > 1.0f)
        f.Entry().Fail("volume", f.Entry().Shown("volume") + " is outside 0..1");
    // The limits themselves are allowed. Zero and negative pitches are refused, so code using the
    // prototype's pitch starts from a positive factor.
    if (audio->pitch < 0.1f || audio->pitch > 3.0f)
        f.Entry().Fail("pitch", f.Entry().Shown("pitch") + " is outside 0.1..3");
    return audio;
}

std::unique_ptr<Component> ReadLayoutGroup(const Fields& f) {
    auto layout = std::make_unique<LayoutGroup>();
    f.Choice("direction", layout->direction,
             {{"Horizontal", LayoutGroup::Direction::Horizontal},
              {"Vertical", LayoutGroup::Direction::Vertical}});
    f.Number("spacing", layout->spacing);
    f.Number("padding", layout->padding);
    f.Flag("fitContent", layout->fitContent);
    return layout;
}

// The two ends are compared only once both have been read, so a file that gives just one of them
// is still checked against the other's default.
std::unique_ptr<Component> ReadSlider(const Fields& f) {
    auto slider = std::make_unique<Slider>();
    f.Number("minValue", slider->minValue);
    f.Number("maxValue", slider->maxValue);
    f.Flag("interactable", slider->interactable);
    f.Choice(
        "direction", slider->direction,
        {{"Horizontal", Slider::Direction::Horizontal}, {"Vertical", Slider::Direction::Vertical}});
    // Equal ends pass: 5 and 5 is accepted, 5 and 4 is not.
    if (slider->maxValue < slider->minValue)
        f.Entry().Fail("maxValue", f.Entry().Shown("maxValue") + " is below \"minValue\"");
    return slider;
}

// Takes the file and label besides the fields because the names inside "floats" are free and have
// no field list to be checked against, so their faults are reported directly on the file.
std::unique_ptr<Component> ReadMaterial(const Fields& f, const ContentFile& file,
                                        const std::string& label) {
    auto material = std::make_unique<Material>();
    f.Choice("shader", material->shader, {{"Plain", Shader::Plain}, {"Wave", Shader::Wave}});
    if (f.Has("floats")) {
        const nlohmann::json& floats = f.Entry().Object("floats");
        // Names are handed to the material exactly as written, without comparing them with what
        // the chosen shader uses. A misspelt name therefore passes this reader; only a value that
        // is not a number is stopped.
        for (const auto& [name, value] : floats.items()) {
            if (!value.is_number()) {
                file.Fail(label + ": field \"floats\": " + Quoted(name) +
                          ": expected a number, got " + JsonEntry::Describe(value));
            }
            material->SetFloat(name, value.get<float>());
        }
    }
    return material;
}

// Reads one entry of an animator's "clips". The entry is labelled by its position, counted from 1,
// because its name is not known yet; once the name has been read, the keys are labelled with it
// instead.
Animator::Clip ReadClip(const ContentFile& file, const std::filesystem::path& assets,
                        const std::string& label, const nlohmann::json& value, std::size_t index) {
    const Fields f(file, assets, label + ": clip #" + std::to_string(index + 1), value,
                   {"name", "length", "loop", "keys", "next"});
    Animator::Clip clip;
    clip.name = f.Entry().Text("name");
    f.Number("length", clip.length);
    f.Flag("loop", clip.loop);
    f.Text("next", clip.next);
    // Checked before the keys are read, so a clip with a bad length is reported ahead of any fault
    // in its keys.
    if (!(clip.length > 0.0f))
        f.Entry().Fail("length", f.Entry().Shown("length") + " is not above 0 seconds");
    if (f.Has("keys")) {
        const nlohmann::json& keys = f.Entry().List("keys");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Fields k(
                file, assets,
                label + ": clip " + Quoted(clip.name) + ": key #" + std::to_string(i + 1), keys[i],
                {"time", "hook", "picture"});
            Animator::Key key;
            // Read without asking Has first, unlike the hook and picture: a key has no default
            // time to fall back on.
            key.time = k.Entry().Number("time");
            k.Text("hook", key.hook);
            k.Picture("picture", key.picture);
            // Keys stay in the order of the file. They are not sorted by time here, nor is a time
            // compared with the clip's length.
            clip.keys.push_back(key);
        }
    }
    return clip;
}

// Clips are read before transitions whatever their order in the JSON, because a transition can
// only be checked once the names of the animator's clips are known.
std::unique_ptr<Component> ReadAnimator(const Fields& f, const ContentFile& file,
                                        const std::filesystem::path& assets,
                                        const std::string& label) {
    auto animator = std::make_unique<Animator>();
    std::vector<std::string> names;
    if (f.Has("clips")) {
        const nlohmann::json& clips = f.Entry().List("clips");
        for (std::size_t i = 0; i < clips.size(); ++i) {
            Animator::Clip clip = ReadClip(file, assets, label, clips[i], i);
            // Copied before the clip is moved into the animator on the next line; afterwards the
            // local clip's name can no longer be relied on.
            names.push_back(clip.name);
            animator->AddClip(std::move(clip));
        }
    }
    // An empty name passes, so a transition may leave "from" out. With clips "Idle" and "Boil",
    // "Boil" and "" are accepted and "boil" is not.
    const auto known = [&names](const std::string& name) {
        return name.empty() || std::find(names.begin(), names.end(), name) != names.end();
    };
    if (f.Has("transitions")) {
        const nlohmann::json& list = f.Entry().List("transitions");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Fields t(file, assets, label + ": transition #" + std::to_string(i + 1), list[i],
                           {"from", "to", "trigger", "flag", "flagValue"});
            Animator::Transition transition;
            t.Text("from", transition.from);
            transition.to = t.Entry().Text("to");
            t.Text("trigger", transition.trigger);
            t.Text("flag", transition.flag);
            t.Flag("flagValue", transition.flagValue);
            if (!known(transition.from))
                t.Entry().Fail("from", Quoted(transition.from) + " names no clip of this animator");
            if (!known(transition.to))
                t.Entry().Fail("to", Quoted(transition.to) + " names no clip of this animator");
            animator->AddTransition(std::move(transition));
        }
    }
    return animator;
}

}  // namespace

std::vector<float> SceneComponentReader::Numbers(const JsonEntry& entry, std::string_view field,
                                                 std::size_t count) {
    // Reading stops at the first element that is unusable, which leaves fewer numbers than
    // elements. The test after the loop turns that into a failure, so there is a single message
    // for wrong length and wrong content.
    const nlohmann::json& list = entry.List(field);
    std::vector<float> numbers;
    for (const nlohmann::json& value : list) {
        if (!value.is_number())
            break;
        const double number = value.get<double>();
        // Compared as double before narrowing, because converting a double outside float's range
        // is undefined. A value such as 1e300 ends the loop here.
        if (number > std::numeric_limits<float>::max() ||
            number < -std::numeric_limits<float>::max())
            break;
        numbers.push_back(static_cast<float>(number));
    }
    // Both sizes are needed. With a count of 2, [1, 2, 3] fails on the list's size and [1, "x"] on
    // the one number collected. Callers index the result without testing it, relying on this.
    if (list.size() != count || numbers.size() != count) {
        entry.Fail(field, "expected a list of " + std::to_string(count) + " numbers, got " +
                              JsonEntry::Describe(list));
    }
    return numbers;
}

std::unique_ptr<Component> SceneComponentReader::Read(const std::string& nodeLabel,
                                                      const nlohmann::json& value,
                                                      std::size_t index,
                                                      std::string& scrollContent) const {
    // The type is read first, so that the fields can be checked against that type's own.
    const std::string position = nodeLabel + ": component #" + std::to_string(index + 1);
    if (!value.is_object() || !value.contains(kType)) {
        file_.Fail(position + ": needs a \"type\"");
    }
    const nlohmann::json& typeValue = value.at(kType);
    // A type that is not text becomes an empty string, which matches no row, so it gets the same
    // message as an unknown word. That message describes the original value, not the empty one.
    const std::string type = typeValue.is_string() ? typeValue.get<std::string>() : "";
    const std::string label = nodeLabel + ": " + type;
    using Reader = std::unique_ptr<Component> (*)(const Fields&);
    // One row of the table: the type's name, its own fields, and its reader. A null reader means
    // that a branch further down builds the component.
    struct Kind {
        std::string_view type;
        std::vector<std::string_view> fields;
        Reader read;
    };
    // Built on the first call and kept, so the views of string literals and the pointer taken to a
    // row stay valid. A new type with a null reader also needs its own branch below, or it would
    // fall through to ReadMaterial.
    static const std::vector<Kind> kinds = {
        {"Image",
         {"picture", "color", "fillAmount", "fillMethod", "preserveAspect", "aspect", "slice",
          "sliceSource", "raycastTarget"},
         ReadImage},
        {"Label",
         {"text", "color", "fontSize", "alignment", "maxVisibleCharacters", "wrap", "bold",
          "outline"},
         ReadLabel},
        {"Button", {"interactable"}, nullptr},
        {"ScrollView", {"horizontal", "vertical", "content"}, nullptr},
        {"LayoutGroup", {"direction", "spacing", "padding", "fitContent"}, ReadLayoutGroup},
        {"SpriteRenderer",
         {"picture", "color", "size", "sortingOrder", "flipX", "additive", "tapRadius"},
         ReadSprite},
        {"ParticleSystem",
         {"picture", "emitting", "rateOverTime", "startSize", "startSizeSpread", "startColor",
          "startLifetime", "startSpeed", "direction", "spread", "gravity", "emitBox",
          "endSizeFactor", "fadeOut", "additive", "sortingOrder", "maxParticles"},
         ReadParticles},
        {"Light2D", {"color", "intensity", "radius", "sortingOrder"}, ReadLight},
        {"AudioSource", {"clip", "volume", "pitch", "loop", "channel"}, ReadAudio},
        {"Animator", {"clips", "transitions"}, nullptr},
        {"Material", {"shader", "floats"}, nullptr},
        {"Slider", {"minValue", "maxValue", "interactable", "direction"}, ReadSlider},
    };
    const Kind* kind = nullptr;
    std::string allowed;
    // Runs over the whole table even after a match, which costs little and keeps the list of
    // allowed types complete for the message.
    for (const Kind& k : kinds) {
        if (k.type == type)
            kind = &k;
        allowed += (allowed.empty() ? "" : ", ") + std::string(k.type);
    }
    if (kind == nullptr) {
        file_.Fail(position + ": field \"type\": " + JsonEntry::Describe(typeValue) +
                   " is not one of " + allowed);
    }
    // The allowed names are the two shared ones plus the row's own; for a Button that makes
    // "type", "enabled" and "interactable".
    std::vector<std::string_view> known{kType, kEnabled};
    known.insert(known.end(), kind->fields.begin(), kind->fields.end());
    const Fields f(file_, assets_, label, value, known);

    std::unique_ptr<Component> component;
    if (kind->read != nullptr) {
        component = kind->read(f);
    } else if (type == "Button") {
        auto button = std::make_unique<Button>();
        f.Flag("interactable", button->interactable);
        component = std::move(button);
    } else if (type == "ScrollView") {
        auto scroll = std::make_unique<ScrollView>();
        f.Flag("horizontal", scroll->horizontal);
        f.Flag("vertical", scroll->vertical);
        // Written only when given, so another component of the same node does not clear a path
        // that was set before it.
        if (f.Has("content"))
            scrollContent = f.Entry().Text("content");
        component = std::move(scroll);
    } else if (type == "Animator") {
        component = ReadAnimator(f, file_, assets_, label);
    } else {
        // Only Material is left, as the other types with a null reader have been handled above.
        component = ReadMaterial(f, file_, label);
    }
    // Done last because it needs the finished component, of whichever type. Without the field, the
    // component's own default stays.
    f.Flag(kEnabled, component->enabled);
    return component;
}

}  // namespace cauldron
