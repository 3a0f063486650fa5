/*
 * Loads the player's settings from a JSON file, hands them to the platform and saves them again at
 * each change. Awake loads first, then fills in the system's motion preference if the player has
 * chosen none, then applies the result. Each setter drops a value that changes nothing and
 * otherwise goes through Changed, which saves, applies and then tells the listeners. A file that
 * cannot be read or parsed is moved aside and the current values stay.
 */
#include "core/GameSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/FileCommit.h"
#include "platform/KeepAside.h"
#include "platform/OutsideFile.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {

GameSettings* GameSettings::Find(const Scene& scene) {
    return scene.FindObjectOfType<GameSettings>(true);
}

std::filesystem::path GameSettings::File() const {
    // A path set in the file member takes precedence over the data folder.
    if (!file.empty())
        return file;
    return GetPlatform().dataFolder / kFileName;
}

void GameSettings::Awake() {
    Load();
    // Must follow Load, which finds out whether a choice was saved. The chosen flag stays false
    // here, so the system's value is not written to the file as if the player had picked it.
    if (!reducedMotionChosen)
        reducedMotion = GetPlatform().presentation.systemPrefersReducedMotion;
    ApplyMix();
}

// Fullscreen and relaxed bubbles are not passed on here; a change of either reaches others through
// onChanged.
void GameSettings::ApplyMix() {
    Platform& platform = GetPlatform();
    platform.mix.effects = EffectsGain();
    platform.mix.music = MusicGain();
    platform.presentation.textScale = TextScale(textSize);
    platform.presentation.reducedMotion = reducedMotion;
}

float GameSettings::TextScale(TextSize size) {
    switch (size) {
        case TextSize::Normal:
            return 1.0f;
        case TextSize::Large:
            return 1.2f;
        case TextSize::Largest:
            break;
    }
    return 1.4f;
}

// These words are the file format: Serialized writes them and Parse compares against them.
// Renaming one makes Parse refuse a file that holds the old word, and with it all its other
// settings.
const char* GameSettings::TextSizeName(TextSize size) {
    switch (size) {
        case TextSize::Normal:
            return "normal";
        case TextSize::Large:
            return "large";
        case TextSize::Largest:
            break;
    }
    return "largest";
}

void GameSettings::Load() {
    const std::filesystem::path path = File();
    // Contents a commit has yet to write are newer than the file (a start after a cut-off
    // commit that the disk would not take).
    FileCommit* commit = GetPlatform().commit;
    // The pending contents are looked up by file name alone, without the folder.
    const std::string* pending =
        commit != nullptr ? commit->Pending(path.filename().string()) : nullptr;
    OutsideFile::Contents contents;
    if (pending != nullptr) {
        // The error text stays empty on this path, so the pending bytes go on to Parse just as a
        // file's would.
        contents.status = OutsideFile::Status::Read;
        contents.bytes = *pending;
    } else {
        contents = OutsideFile::Read(path, kLargestFile, OutsideFile::Links::Refuse);
        // No file is the normal first start: the defaults stay and nothing is logged or moved.
        if (contents.status == OutsideFile::Status::Missing)
            return;
    }
    std::string problem = contents.error;
    // A read error skips Parse and keeps its own text as the problem to log.
    if (problem.empty() && Parse(contents.bytes, problem))
        return;
    // Kept aside rather than overwritten by the next change, so nothing the player set is lost
    // without a trace.
    std::string error;
    const std::optional<std::filesystem::path> aside =
        KeepAside::Move(path, KeepAside::StampNow(), error);
    if (aside) {
        GetPlatform().log.Log("Settings file " + path.string() + " is unreadable (" + problem +
                              "); kept as " + aside->string() + ", starting with the defaults");
    } else {
        GetPlatform().log.Log("Settings file " + path.string() + " is unreadable (" + problem +
                              ") and could not be kept aside (" + error +
                              "); starting with the defaults");
    }
}

// All or nothing: on false, problem holds the reason and no member has changed.
bool GameSettings::Parse(const std::string& bytes, std::string& problem) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
        return false;
    }
    if (!doc.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    // Values are gathered in a scratch object that starts from the current ones, so a key missing
    // from the file keeps its present value, and a fault in a later key cannot leave half the file
    // applied.
    GameSettings read;
    read.musicVolume = musicVolume;
    read.effectsVolume = effectsVolume;
    read.mute = mute;
    read.fullscreen = fullscreen;
    read.relaxedBubbles = relaxedBubbles;
    read.textSize = textSize;
    read.reducedMotion = reducedMotion;
    read.reducedMotionChosen = reducedMotionChosen;
    auto volume = [&](const char* key, int& out) {
        if (!doc.contains(key))
            return true;
        const nlohmann::json& v = doc[key];
        // The range is checked on the wide type before narrowing to int, so a huge number cannot
        // wrap into range. A number written as 5.0 is refused too, as JSON reads it as a float.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxVolume) {
            problem = std::string("\"") + key + "\" is not a whole number from 0 to 10";
            return false;
        }
        out = v.get<int>();
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        if (!doc.contains(key))
            return true;
        const nlohmann::json& v = doc[key];
        if (!v.is_boolean()) {
            problem = std::string("\"") + key + "\" is not true or false";
            return false;
        }
        out = v.get<bool>();
        return true;
    };
    if (!volume("musicVolume", read.musicVolume) || !volume("effectsVolume", read.effectsVolume) ||
        !flag("mute", read.mute) || !flag("fullscreen", read.fullscreen) ||
        !flag("relaxedBubbles", read.relaxedBubbles)) {
        return false;
    }
    if (doc.contains("textSize")) {
        const nlohmann::json& v = doc["textSize"];
        bool known = false;
        for (TextSize size : {TextSize::Normal, TextSize::Large, TextSize::Largest}) {
            // The string check must come first, because get_ref throws on a value of another type.
            if (v.is_string() && v.get_ref<const std::string&>() == TextSizeName(size)) {
                read.textSize = size;
                known = true;
            }
        }
        if (!known) {
            problem = "\"textSize\" is not \"normal\", \"large\" or \"largest\"";
            return false;
        }
    }
    if (doc.contains("reducedMotion")) {
        if (!flag("reducedMotion", read.reducedMotion))
            return false;
        // The key's presence alone means the player chose, whichever value it holds; Serialized
        // keeps to the same rule.
        read.reducedMotionChosen = true;
    }
    // Reached only when every key present has passed its check.
    musicVolume = read.musicVolume;
    effectsVolume = read.effectsVolume;
    mute = read.mute;
    fullscreen = read.fullscreen;
    relaxedBubbles = read.relaxedBubbles;
    textSize = read.textSize;
    reducedMotion = read.reducedMotion;
    reducedMotionChosen = read.reducedMotionChosen;
    return true;
}

std::string GameSettings::Serialized() const {
    // The ordered variant writes the keys in the order set here; the plain json type would sort
    // them.
    nlohmann::ordered_json doc;
    doc["musicVolume"] = musicVolume;
    doc["effectsVolume"] = effectsVolume;
    doc["mute"] = mute;
    doc["fullscreen"] = fullscreen;
    doc["relaxedBubbles"] = relaxedBubbles;
    doc["textSize"] = TextSizeName(textSize);
    // Left out until chosen, so that the system's wish is followed until then.
    if (reducedMotionChosen)
        doc["reducedMotion"] = reducedMotion;
    return doc.dump(2) + "\n";
}

void GameSettings::SetMusicVolume(int volume) {
    // Clamped before the comparison, so asking for more while already at the maximum saves and
    // announces nothing.
    volume = std::clamp(volume, 0, kMaxVolume);
    if (volume == musicVolume)
        return;
    musicVolume = volume;
    Changed();
}

void GameSettings::SetEffectsVolume(int volume) {
    volume = std::clamp(volume, 0, kMaxVolume);
    if (volume == effectsVolume)
        return;
    effectsVolume = volume;
    Changed();
}

void GameSettings::SetMute(bool value) {
    if (value == mute)
        return;
    mute = value;
    Changed();
}

void GameSettings::SetFullscreen(bool value) {
    if (value == fullscreen)
        return;
    fullscreen = value;
    Changed();
}

void GameSettings::SetRelaxedBubbles(bool value) {
    if (value == relaxedBubbles)
        return;
    relaxedBubbles = value;
    Changed();
}

void GameSettings::SetTextSize(TextSize value) {
    if (value == textSize)
        return;
    textSize = value;
    Changed();
}

void GameSettings::SetReducedMotion(bool value) {
    // The first choice is saved even when it equals the value in use. If the system's wish gave
    // false and the player picks false, the file must still record it, or a later start would
    // follow the system again.
    const bool wasChosen = reducedMotionChosen;
    reducedMotionChosen = true;
    if (value == reducedMotion && wasChosen)
        return;
    reducedMotion = value;
    Changed();
}

float GameSettings::MusicGain() const {
    // Mute leaves the stored volume alone, so unmuting brings back the old level. The cast avoids
    // integer division, which would give 0 for every volume below the maximum.
    return mute ? 0.0f : static_cast<float>(musicVolume) / static_cast<float>(kMaxVolume);
}

float GameSettings::EffectsGain() const {
    return mute ? 0.0f : static_cast<float>(effectsVolume) / static_cast<float>(kMaxVolume);
}

void GameSettings::Changed() {
    const std::filesystem::path path = File();
    if (FileCommit* commit = GetPlatform().commit; commit != nullptr) {
        // With a commit the contents are only staged here; without one they are written at once. A
        // failed write is logged, and the new setting still applies for this run.
        commit->Stage(path, Serialized());
    } else {
        std::string error;
        if (!AtomicFile::Write(path, Serialized(), error))
            GetPlatform().log.Log("Settings not saved: " + error);
    }
    // Applied before the event, so listeners already find the new gains and text scale in the
    // platform.
    ApplyMix();
    onChanged.Raise();
}

}  // namespace cauldron
