/*
 * Loads the alchemist's animation set from JSON and refuses one whose triggers do not lead to the
 * hooks they need. Read works in passes: first the clips with their keys, then the "next" links
 * between clips, then the transitions, and last CheckTransitions tests the finished set. Clips
 * refer to each other by name and FindClip resolves the names, so each check has to wait until all
 * clips are in. The set is returned only when no check has failed.
 */
#include "content/AnimationsReader.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/JsonEntry.h"

namespace cauldron {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A trigger the game sets on the alchemist and the hook that the clip it starts must reach.
struct TriggerNeed {
    std::string_view trigger;
    std::string_view hook;
};
// Each row is a demand on the data: its trigger needs at least one transition, and each transition
// on it must lead to the hook. Adding a row makes animation files that lack such a transition fail
// to load.
constexpr TriggerNeed kTriggerNeeds[] = {{"ItemToBoil", "AnimationFinished"},
                                         {"LearnPotion", "ReadAnim"}};

bool IsAlchemistHook(std::string_view hook) {
    const auto hooks = AnimationsReader::AlchemistHooks();
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
}

Animator::Key ReadKey(const JsonEntry& clip, const AssetFiles& assets, const nlohmann::json& value,
                      std::size_t index, float length) {
    const JsonEntry entry(clip.File(), clip.Label() + ": key #" + std::to_string(index + 1), value,
                          {"time", "hook", "picture"});
    Animator::Key key;
    key.time = entry.Number("time");
    // Both ends are allowed: in a clip of length 1.5 a key at 1.5 passes and one at 1.6 fails.
    if (key.time < 0.0f || key.time > length)
        entry.Fail("time",
                   entry.Shown("time") + " is outside the clip (0.." + clip.Shown("length") + ")");
    if (entry.Has("hook")) {
        key.hook = entry.Text("hook");
        // Checked against the list from AlchemistHooks, so a new hook has to be added there before
        // a clip can name it.
        if (!IsAlchemistHook(key.hook))
            entry.Fail("hook", Quoted(key.hook) + " is no hook of the alchemist");
    }
    if (entry.Has("picture")) {
        key.picture = Picture{entry.RelativePath("picture")};
        assets.RequirePicture(entry, "picture", key.picture);
    }
    // A key may carry both a hook and a picture; only having neither is a fault.
    if (key.hook.empty() && key.picture.empty())
        entry.FailEntry("does nothing; give \"hook\" or \"picture\"");
    return key;
}

Animator::Clip ReadClip(const ContentFile& file, const AssetFiles& assets,
                        const nlohmann::json& value, std::size_t index) {
    const JsonEntry entry(file, JsonEntry::LabelFor("clip", value, "name", index), value,
                          {"name", "length", "loop", "next", "keys"});
    Animator::Clip clip;
    clip.name = entry.Text("name");
    clip.length = entry.Number("length");
    // The negated comparison also refuses NaN, which a plain test for 0 or below would let
    // through.
    if (!(clip.length > 0.0f))
        entry.Fail("length", entry.Shown("length") + " is not above 0 seconds");
    clip.loop = entry.Flag("loop", false);
    if (entry.Has("next")) {
        if (clip.loop)
            entry.FailEntry("a looping clip never ends, so it cannot have a \"next\"");
        // Only the name is stored. Read looks it up once all clips are loaded, so a clip may point
        // to one further down the list.
        clip.next = entry.Text("next");
    }
    if (entry.Has("keys")) {
        const nlohmann::json& keys = entry.List("keys");
        // Has to follow the reading of length, because ReadKey tests each key's time against it.
        for (std::size_t k = 0; k < keys.size(); ++k)
            clip.keys.push_back(ReadKey(entry, assets, keys[k], k, clip.length));
    }
    return clip;
}

// The result points into set.clips and stays valid only while that vector does not grow, so look
// clips up after the last one has been added. An unknown name gives null.
const Animator::Clip* FindClip(const AnimatorClips& set, std::string_view name) {
    for (const Animator::Clip& clip : set.clips) {
        if (clip.name == name)
            return &clip;
    }
    return nullptr;
}

// Whether playing `start` and the clips that follow it calls `hook` before the chain settles in
// a looping clip, a clip with no next, or one already passed.
bool Reaches(const AnimatorClips& set, const std::string& start, std::string_view hook) {
    // Stops circles of "next" links. If A leads to B and B back to A, the set holds both when A
    // comes up again, insert reports false and the search ends without the hook.
    std::set<std::string> seen;
    for (const Animator::Clip* clip = FindClip(set, start);
         clip != nullptr && seen.insert(clip->name).second; clip = FindClip(set, clip->next)) {
        // The keys are searched before the loop test below, so a hook inside the looping clip
        // itself still counts. Key times play no part.
        for (const Animator::Key& key : clip->keys) {
            if (key.hook == hook)
                return true;
        }
        if (clip->loop)
            break;
    }
    return false;
}

void CheckTransitions(const JsonEntry& owner, const AnimatorClips& set) {
    for (std::size_t i = 0; i < set.transitions.size(); ++i) {
        const Animator::Transition& t = set.transitions[i];
        const std::string label = "transition #" + std::to_string(i + 1);
        // An empty "from" means the field was left out, which is allowed; "to" must always name a
        // clip.
        if (!t.from.empty() && FindClip(set, t.from) == nullptr)
            owner.Fail("transitions", label + ": \"from\" " + Quoted(t.from) + " names no clip");
        if (FindClip(set, t.to) == nullptr)
            owner.Fail("transitions", label + ": \"to\" " + Quoted(t.to) + " names no clip");
    }
    // Follows the name checks above, so Reaches starts from a real clip and a false result means
    // the hook is missing rather than the clip.
    for (const TriggerNeed& need : kTriggerNeeds) {
        bool found = false;
        for (const Animator::Transition& t : set.transitions) {
            if (t.trigger != need.trigger)
                continue;
            found = true;
            // One good transition does not excuse another: if two react to ItemToBoil, the clip
            // chains of both must call AnimationFinished.
            if (!Reaches(set, t.to, need.hook)) {
                owner.Fail("transitions", "the clip " + Quoted(t.to) + " that trigger " +
                                              Quoted(need.trigger) + " starts never calls " +
                                              Quoted(need.hook));
            }
        }
        if (!found)
            owner.Fail("transitions", "no transition for trigger " + Quoted(need.trigger) +
                                          ", which the game sets");
    }
}

}  // namespace

AnimatorClips AnimationsReader::Read(const ContentFile& file, const AssetFiles& assets) {
    const JsonEntry root(file, "", file.Root(), {"Alchemist"});
    const JsonEntry alchemist(file, "animator \"Alchemist\"", root.Object("Alchemist"),
                              {"clips", "transitions"});
    AnimatorClips set;
    const nlohmann::json& clips = alchemist.List("clips");
    if (clips.empty())
        alchemist.Fail("clips", "is empty; the first clip is where the alchemist starts");
    std::set<std::string> names;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        Animator::Clip clip = ReadClip(file, assets, clips[i], i);
        // FindClip returns the first match, so a second clip with the same name could never be
        // reached by a link or a transition.
        if (!names.insert(clip.name).second) {
            file.Fail("animator \"Alchemist\": clip " + Quoted(clip.name) +
                      ": another clip already has this name");
        }
        set.clips.push_back(std::move(clip));
    }
    for (const Animator::Clip& clip : set.clips) {
        if (!clip.next.empty() && FindClip(set, clip.next) == nullptr) {
            file.Fail("animator \"Alchemist\": clip " + Quoted(clip.name) +
                      ": field \"next\": " + Quoted(clip.next) + " names no clip");
        }
    }
    const nlohmann::json& transitions = alchemist.List("transitions");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const JsonEntry entry(file, "animator \"Alchemist\": transition #" + std::to_string(i + 1),
                              transitions[i], {"from", "to", "trigger", "flag", "value"});
        Animator::Transition t;
        if (entry.Has("from"))
            t.from = entry.Text("from");
        t.to = entry.Text("to");
        const bool trigger = entry.Has("trigger");
        const bool flag = entry.Has("flag");
        // The two are equal when both fields are given or both are absent, and either case is a
        // fault.
        if (trigger == flag)
            entry.FailEntry("give exactly one of \"trigger\" and \"flag\"");
        if (trigger)
            t.trigger = entry.Text("trigger");
        if (flag) {
            t.flag = entry.Text("flag");
            // A "value" left out counts as true, so a transition on a cleared flag has to say
            // false explicitly.
            t.flagValue = entry.Flag("value", true);
        } else if (entry.Has("value")) {
            entry.Fail("value", "belongs to a \"flag\" transition");
        }
        set.transitions.push_back(std::move(t));
    }
    CheckTransitions(alchemist, set);
    return set;
}

}  // namespace cauldron
