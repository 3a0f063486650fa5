/*
 * Builds the list of sound cues in file order, checking the name, clip, volume and pitch of each
 * entry before adding it. The names gathered on the way serve twice: to refuse a repeated name at
 * once, and after the loop to confirm that every required cue is present.
 */
#include "content/SoundsReader.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/JsonEntry.h"

namespace cauldron {

namespace {

constexpr float kLowestPitch = 0.1f;
constexpr float kHighestPitch = 3.0f;

}  // namespace

std::vector<SoundCue> SoundsReader::Read(const ContentFile& file, const AssetFiles& assets) {
    const JsonEntry root(file, "", file.Root(), {"sounds"});
    const nlohmann::json& list = root.List("sounds");
    std::vector<SoundCue> cues;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonEntry entry(file, JsonEntry::LabelFor("sound", list[i], "name", i), list[i],
                              {"name", "clip", "volume", "pitch"});
        SoundCue cue;
        cue.name = entry.Text("name");
        // The registry would only ever play the first of two equal names.
        if (!names.insert(cue.name).second)
            entry.Fail("name", "another sound already has this name");
        cue.clip = entry.RelativePath("clip");
        assets.RequireSound(entry, "clip", cue.clip);
        cue.volume = entry.Number("volume");
        // Both ends pass, so a cue with volume 0 is valid though silent.
        if (cue.volume < 0.0f || cue.volume > 1.0f) {
            entry.Fail("volume", entry.Shown("volume") + " is outside 0..1");
        }
        cue.pitch = entry.Number("pitch");
        if (cue.pitch < kLowestPitch || cue.pitch > kHighestPitch) {
            entry.Fail("pitch", entry.Shown("pitch") + " is outside 0.1..3");
        }
        cues.push_back(std::move(cue));
    }
    // This waits until the loop is done because a required cue may stand anywhere in the list.
    // Names beyond the required ones are accepted.
    for (std::string_view required : SoundCue::RequiredNames()) {
        if (!names.contains(std::string(required))) {
            file.Fail("sound \"" + std::string(required) + "\": missing; the game plays this cue");
        }
    }
    return cues;
}

}  // namespace cauldron
