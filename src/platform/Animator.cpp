/*
 * Advances a clip's clock each frame and fires the picture changes and hooks whose times it
 * passes. Update first takes at most one transition, then moves time on, carrying what is left
 * over into the next round or the following clip. Enter resets the clock and fires the keys at
 * time 0, and FireKeys covers the later ones. Enter needs a clip that exists, so Play and Update
 * check the name first.
 */
#include "platform/Animator.h"

#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

// The current clip, its time and pending triggers are not copied either; with no current clip,
// Awake starts the copy at the first clip added.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      clips_(other.clips_),
      transitions_(other.transitions_),
      flags_(other.flags_),
      first_(other.first_) {}

void Animator::AddClip(Clip clip) {
    if (first_.empty())
        first_ = clip.name;
    clips_[clip.name] = std::move(clip);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

void Animator::Awake() {
    if (current_.empty() && !first_.empty())
        Enter(first_);
}

void Animator::Play(const std::string& clip) {
    if (clips_.contains(clip))
        Enter(clip);
}

void Animator::Enter(const std::string& clip) {
    current_ = clip;
    time_ = 0.0f;
    const Clip& c = clips_.at(clip);
    // Keys at time 0 take effect on entry.
    for (const Key& k : c.keys) {
        if (k.time <= 0.0f) {
            if (!k.picture.empty())
                ShowPicture(k.picture);
            if (!k.hook.empty()) {
                auto it = hooks_.find(k.hook);
                if (it != hooks_.end() && it->second)
                    it->second();
            }
        }
    }
}

void Animator::ShowPicture(const Picture& picture) {
    if (auto* sprite = GetNode().GetComponent<SpriteRenderer>())
        sprite->picture = picture;
    if (auto* image = GetNode().GetComponent<Image>())
        image->picture = picture;
}

void Animator::FireKeys(const Clip& clip, float from, float to) {
    for (const Key& k : clip.keys) {
        // The range leaves out its start and includes its end, so a key at 0.5 fires in the step
        // from 0.4 to 0.5 and not again in the next.
        if (k.time > from && k.time <= to) {
            if (!k.picture.empty())
                ShowPicture(k.picture);
            if (!k.hook.empty()) {
                auto it = hooks_.find(k.hook);
                if (it != hooks_.end() && it->second)
                    it->second();
            }
        }
    }
}

void Animator::Update() {
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != current_)
            continue;
        // A trigger is used up even when the target clip does not exist. A flag keeps its value,
        // so without the test against current_ it would restart its target every frame.
        bool fire = false;
        if (!t.trigger.empty() && triggers_.contains(t.trigger)) {
            triggers_.erase(t.trigger);
            fire = true;
        } else if (!t.flag.empty() && GetBool(t.flag) == t.flagValue && t.to != current_) {
            fire = true;
        }
        if (fire && clips_.contains(t.to)) {
            Enter(t.to);
            break;
        }
    }
    if (current_.empty())
        return;
    const Clip* clip = &clips_.at(current_);
    const float dt = static_cast<float>(GetPlatform().clock.DeltaTime());
    float from = time_;
    time_ += dt;
    // A long frame may run past the end of several clips; bound the work.
    for (int guard = 0; guard < 16 && time_ >= clip->length; ++guard) {
        FireKeys(*clip, from, clip->length);
        if (clip->loop && clip->length > 0.0f) {
            // With length 1, a step of 0.3 from 0.9 fires keys up to 1.0 and leaves time at 0.2;
            // the negative start lets keys at time 0 fire again on each round.
            time_ -= clip->length;
            from = -1.0f;
        } else if (!clip->next.empty() && clips_.contains(clip->next)) {
            // Saved first because Enter sets time_ to 0. Enter also fires the keys at time 0, so
            // the range then starts at 0 and not below it.
            const float rest = time_ - clip->length;
            Enter(clip->next);
            clip = &clips_.at(current_);
            time_ = rest;
            from = 0.0f;
        } else {
            // Held at the end, so later frames pass an empty range and the last keys do not fire
            // again.
            time_ = clip->length;
            return;
        }
    }
    FireKeys(*clip, from, time_);
}

}  // namespace cauldron
