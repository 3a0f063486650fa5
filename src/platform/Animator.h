#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace cauldron {

// Plays small authored clips on its node: each clip swaps the node's picture at key frames
// and calls named hooks there (the alchemist's throw calls back into the game halfway).
// Named triggers and bool flags move between clips through transitions.
class Animator : public ComponentOf<Animator> {
  public:
    struct Key {
        float time = 0.0f;
        std::string hook;  // called when the clip passes this time (empty: none)
        Picture picture;   // shown from this time on (empty: unchanged)
    };
    struct Clip {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        std::vector<Key> keys;
        std::string next;  // the clip that follows when this one ends (empty: stays)
    };
    // From `from` (empty: from any clip) to `to` when `trigger` is set, or when the flag
    // `flag` equals `flagValue`.
    struct Transition {
        std::string from;
        std::string to;
        std::string trigger;
        std::string flag;
        bool flagValue = true;
    };

    Animator() = default;
    // A copy plays the same clips but calls nobody's hooks until they are set again.
    Animator(const Animator& other);

    void AddClip(Clip clip);
    void AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
    // Starts a clip at once.
    void Play(const std::string& clip);
    void SetTrigger(const std::string& name) { triggers_.insert(name); }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    // Whether a trigger is set and no transition has taken it yet.
    bool TriggerPending(const std::string& name) const { return triggers_.contains(name); }
    void SetBool(const std::string& name, bool value) { flags_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetHook(const std::string& name, std::function<void()> hook) {
        hooks_[name] = std::move(hook);
    }

    const std::string& CurrentClip() const { return current_; }
    float ClipTime() const { return time_; }

    void Awake() override;
    void Update() override;

  private:
    void Enter(const std::string& clip);
    void ShowPicture(const Picture& picture);
    void FireKeys(const Clip& clip, float from, float to);

    std::map<std::string, Clip> clips_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> flags_;
    std::map<std::string, std::function<void()>> hooks_;
    std::string first_;
    std::string current_;
    float time_ = 0.0f;
};

}  // namespace cauldron
