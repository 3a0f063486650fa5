#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace cauldron {

// The player's own choices (how loud, fullscreen, relaxed bubbles, how large the text, how much
// motion), kept in `settings.json` in
// the data folder. Apart from the preference store on purpose: a new game's reset clears the
// progress, never how the player likes the game to sound.
//
// A file that cannot be read is moved aside and the defaults are used, as the preference store
// does; a change is written at once, through the frame's commit when the scene has one, and
// otherwise straight to the file, atomically either way.
class GameSettings : public ComponentOf<GameSettings> {
  public:
    static constexpr int kMaxVolume = 10;
    static constexpr const char* kFileName = "settings.json";
    // Larger than any settings file could be: read no further.
    static constexpr std::uintmax_t kLargestFile = 64u * 1024u;

    int musicVolume = 6;
    int effectsVolume = 10;
    bool mute = false;
    bool fullscreen = false;
    // Bubbles live twice as long and rise at half the speed, for players who cannot tap fast.
    bool relaxedBubbles = false;
    // How much larger than authored every text is drawn (each still kept inside its box).
    enum class TextSize { Normal, Large, Largest };
    TextSize textSize = TextSize::Normal;
    // Fewer particles, a steady glow, gentler waves and texts shown whole at once; the game's
    // rules and timings stay as they are. Until the player chooses, it follows what the system
    // (or the browser's prefers-reduced-motion) asks for.
    bool reducedMotion = false;
    bool reducedMotionChosen = false;

    // Where the settings are kept; empty takes the platform's data folder.
    std::filesystem::path file;

    // The scene's settings, or null when it has none.
    static GameSettings* Find(const Scene& scene);

    // Reads the file and sets the platform's mix (first start-up pass, before any sound).
    void Awake() override;

    // Each clamps, stores and tells the listeners; a value that does not change does nothing.
    void SetMusicVolume(int volume);
    void SetEffectsVolume(int volume);
    void SetMute(bool value);
    void SetFullscreen(bool value);
    void SetRelaxedBubbles(bool value);
    void SetTextSize(TextSize value);
    void SetReducedMotion(bool value);

    // The factor on every text's authored size.
    static float TextScale(TextSize size);
    // "normal", "large", "largest".
    static const char* TextSizeName(TextSize size);

    // 0..1 factors for the sources' own volumes; 0 while muted.
    float MusicGain() const;
    float EffectsGain() const;

    std::string Serialized() const;
    // Reads `bytes`; false with the reason in `problem` (the fields are then left as they were).
    bool Parse(const std::string& bytes, std::string& problem);

    // Raised after any change.
    Event<> onChanged;

  private:
    void Load();
    // Hands the volumes to the platform's mix, which every audio source plays through, and the
    // text size and motion to the platform's presentation, which the drawing follows.
    void ApplyMix();
    void Changed();
    std::filesystem::path File() const;
};

}  // namespace cauldron
