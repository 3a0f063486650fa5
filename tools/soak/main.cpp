// The soak: the game played headless for a long time by a seeded random player, who taps
// whatever button or tappable sprite is on screen, waits, moves the clock on now and then, and
// quits and starts again every few dozen taps. After each restart it checks that the game it
// finds is the one it left: the state taken from the live game just before quitting must equal
// what the files on disk hold after the quit and what the new start has loaded (coins, boil
// parts, cauldron level, both inventories, the recipes known, achievements, quests, purchase
// counts). It samples the process's resident memory after every restart; memory must stay flat.
//
//     cauldron-soak [--minutes M] [--seed N] [--work DIR] [--data DIR] [--assets DIR]
//
// Exit status 0 when every restart matched and memory stayed flat, 1 with the findings printed
// otherwise, 2 when the game could not be played at all.

#include <malloc.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/CauldronKeeper.h"
#include "core/GameCurrency.h"
#include "nrbf/CanonicalText.h"
#include "nrbf/SaveCodec.h"
#include "persistence/SaveLoadManager.h"
#include "platform/Button.h"
#include "platform/FixedDateTimeSource.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/headless/HeadlessBackend.h"

using namespace cauldron;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 30.0;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Settings {
    double minutes = 1.0;
    std::uint32_t seed = 1;
    fs::path work;
    fs::path data = fs::path(CAULDRON_SOURCE_DIR) / "data";
    fs::path assets = fs::path(CAULDRON_SOURCE_DIR) / "assets";
    // Where findings (the states that differed) are written in full, one file each.
    int maxFindings = 20;
    // Taps between two restarts; 0 draws it from 15 to 60 each time.
    int restartEvery = 0;
    // Stops after this many restarts (0: only the minutes end the run), for a run that is the
    // same taps whatever the machine's speed.
    int restarts = 0;
};

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The bytes the allocator has handed out and not had back: a leak or a growing cache shows here
// even where the allocator keeps freed pages resident.
std::size_t HeapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

double Mib(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

template <typename T>
void WriteInto(const std::shared_ptr<SavedRecordList<T>>& from, std::optional<std::vector<T>>& to) {
    to.emplace();
    if (from != nullptr)
        from->Write(*to);
}

// The progress a player keeps across a restart, as text: the wallet and the cauldron's level,
// then the save's six lists as the save manager would write them now, then what lies on the
// plates and in the cauldron as its file would hold it.
std::string LiveState(GameSession& session) {
    Scene& scene = session.GetScene();
    const auto* wallet = scene.FindObjectOfType<GameCurrency>(true);
    const auto* plates = scene.FindObjectOfType<BoilingIngridients>(true);
    const auto* manager = scene.FindObjectOfType<SaveLoadManager>(true);
    if (wallet == nullptr || plates == nullptr || manager == nullptr)
        return "the scene has no wallet, plates or save manager";
    nrbf::Save save;
    WriteInto(manager->itemsCapSave, save.ItemsCapData);
    WriteInto(manager->achivementsSave, save.AchivementsData);
    WriteInto(manager->charactersSave, save.CharacterData);
    WriteInto(manager->itemsSave, save.ItemsData);
    WriteInto(manager->potionsSave, save.PotioneData);
    WriteInto(manager->recipesSave, save.PotioneInventoryData);
    const auto* keeper = scene.FindObjectOfType<CauldronKeeper>(true);
    return "Coins=" + std::to_string(wallet->Coins) +
           "\nBoilParts=" + std::to_string(wallet->BoilParts) +
           "\nBoilLvlStage=" + plates->boilLvlStage + "\n" + nrbf::CanonicalText::Print(save) +
           "Cauldron=" + (keeper != nullptr ? keeper->Text() : "none\n");
}

std::optional<std::string> FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same text from the two files a quit leaves.
std::string DiskState(const fs::path& folder) {
    const auto prefs = FileText(folder / "prefs.json");
    const auto saved = FileText(folder / SaveLoadManager::kFileName);
    if (!prefs || !saved)
        return !prefs ? "no settings file" : "no save file";
    std::string text;
    try {
        const nlohmann::json json = nlohmann::json::parse(*prefs);
        // Missing keys read as the game reads them: a new wallet holds 500 coins.
        text = "Coins=" + std::to_string(json.value("Coins", 500)) +
               "\nBoilParts=" + std::to_string(json.value("BoilParts", 0)) +
               "\nBoilLvlStage=" + json.value("BoilLvlStage", std::string("One")) + "\n";
    } catch (const nlohmann::json::exception& e) {
        return std::string("the settings file does not parse: ") + e.what();
    }
    const std::vector<std::uint8_t> bytes(saved->begin(), saved->end());
    auto decoded = nrbf::SaveCodec::Decode(bytes);
    if (const auto* error = std::get_if<nrbf::DecodeError>(&decoded))
        return "the save file does not decode: " + error->Describe();
    // A folder without the cauldron's file has nothing on the plates, as the game reads it.
    std::string cauldron = "{\"Plates\":[],\"Version\":1}\n";
    if (const auto kept = FileText(folder / CauldronKeeper::kFileName))
        cauldron = *kept;
    return text + nrbf::CanonicalText::Print(std::get<nrbf::Save>(decoded)) +
           "Cauldron=" + cauldron;
}

// The first line where two states differ, for the report.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string l;
    std::string r;
    for (int line = 1;; ++line) {
        const bool hasLeft = static_cast<bool>(std::getline(left, l));
        const bool hasRight = static_cast<bool>(std::getline(right, r));
        if (!hasLeft && !hasRight)
            return "no difference";
        if (!hasLeft || !hasRight || l != r) {
            return "line " + std::to_string(line) + ": " + (hasLeft ? l : "(end)") + "  vs  " +
                   (hasRight ? r : "(end)");
        }
    }
}

class Soak {
  public:
    explicit Soak(const Settings& s)
        : settings_(s),
          random_(s.seed),
          folder_(s.work / "data"),
          dates_(*DateTime::FromCivil(2027, 1, 4, 9, 0, 0)) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    int Run() {
        Start();
        const auto begun = Clock::now();
        const auto end = begun + std::chrono::duration<double>(settings_.minutes * 60.0);
        auto nextReport = begun;
        std::size_t firstRss = 0;
        std::size_t warmRss = 0;
        std::size_t peakRss = 0;
        std::uniform_int_distribution<int> runLength(15, 60);
        const auto length = [&] {
            return settings_.restartEvery > 0 ? settings_.restartEvery : runLength(random_);
        };
        int untilRestart = length();
        while (Clock::now() < end && (settings_.restarts == 0 || restarts_ < settings_.restarts)) {
            Act();
            if (session_->QuitRequested() || --untilRestart <= 0) {
                Restart();
                untilRestart = length();
                const std::size_t rss = ResidentBytes();
                if (firstRss == 0)
                    firstRss = rss;
                // The first tenth of the run lets the caches fill: memory is judged after it.
                if (Clock::now() - begun < (end - begun) / 10)
                    warmRss = rss;
                peakRss = std::max(peakRss, rss);
                lastRss_ = rss;
            }
            if (Clock::now() >= nextReport) {
                Report(begun);
                nextReport += std::chrono::minutes(1);
            }
        }
        Restart();
        lastRss_ = ResidentBytes();
        if (warmRss == 0)
            warmRss = firstRss != 0 ? firstRss : lastRss_;
        Report(begun);
        // Flat: the end within a tenth (and 4 MiB for the allocator's slack) of the figure
        // after the warm-up.
        // Under AddressSanitizer freed memory waits in quarantine and the process grows
        // whatever the game does, so the figure is shown but not judged.
        const bool flat = kSanitized || lastRss_ <= warmRss + warmRss / 10 + (std::size_t{4} << 20);
        std::printf(
            "soak: %ld taps, %ld waits, %ld clock moves, %d restarts, %d new games, %d findings; "
            "RSS first %.1f MiB, warmed up %.1f MiB, peak %.1f MiB, end %.1f MiB (%s)\n",
            taps_, waits_, clockMoves_, restarts_, newGames_, findings_, Mib(firstRss),
            Mib(warmRss), Mib(peakRss), Mib(lastRss_),
            kSanitized ? "not judged under AddressSanitizer"
            : flat     ? "flat"
                       : "GROWING");
        std::printf(
            "soak: restarts with ingredients owned %d, potions owned %d, an achievement "
            "rewarded %d, a quest under way %d, something on the plates %d, a boil or a "
            "waiting potion %d\n",
            withIngredients_, withPotions_, withRewards_, withQuests_, withPlates_, withBrew_);
        session_.reset();
        return findings_ == 0 && flat ? 0 : 1;
    }

  private:
    void Start() {
        SessionOptions so;
        so.dataFolder = folder_;
        so.contentFolder = settings_.data;
        so.assetsFolder = settings_.assets;
        so.seed = random_();
        so.dates = &dates_;
        so.logFile = settings_.work / "game.log";
        so.appendLog = false;
        // A backend of its own for each start, as a new process has: the headless one keeps
        // every sound it was asked to play, for tests to read, and would grow over the hours.
        session_.reset();
        backend_ = std::make_unique<HeadlessBackend>();
        session_ = std::make_unique<GameSession>(*backend_, so);
    }

    void Step() {
        session_->Frame(kFrame, false);
        backend_->EndFrame(kFrame);
        clock_ += kFrame;
        const auto whole = static_cast<std::int64_t>(clock_);
        if (whole > 0) {
            dates_.Advance(whole);
            clock_ -= static_cast<double>(whole);
        }
    }
    void Idle(double seconds) {
        for (double t = 0; t < seconds && !session_->QuitRequested(); t += kFrame)
            Step();
    }

    // What a random player does next: mostly a tap on something on screen, sometimes a wait
    // (a brew takes twenty seconds), now and then an hour or a day away from the game.
    void Act() {
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        const double roll = chance(random_);
        if (roll < 0.02) {
            std::uniform_int_distribution<std::int64_t> away(60, 2 * 24 * 3600);
            dates_.Advance(away(random_));
            ++clockMoves_;
            Step();
            return;
        }
        if (roll < 0.15) {
            std::uniform_real_distribution<double> wait(1.0, 25.0);
            Idle(wait(random_));
            ++waits_;
            return;
        }
        std::vector<Button*> buttons;
        std::vector<SpriteRenderer*> sprites;
        session_->GetScene().Root().GetComponentsInChildren(buttons);
        session_->GetScene().Root().GetComponentsInChildren(sprites);
        std::vector<Button*> live;
        for (Button* b : buttons) {
            if (b->interactable && b->GetNode().ActiveInHierarchy())
                live.push_back(b);
        }
        std::vector<SpriteRenderer*> tappable;
        for (SpriteRenderer* s : sprites) {
            if (s->Tappable() && s->GetNode().ActiveInHierarchy())
                tappable.push_back(s);
        }
        const std::size_t count = live.size() + tappable.size();
        if (count == 0) {
            Idle(1.0);
            ++waits_;
            return;
        }
        // A person mostly taps what the last tap brought up (a menu's rows, then a row's
        // buttons), which is how a purchase, a laying or a sale takes several taps in a row.
        std::vector<const void*> shown;
        std::vector<std::size_t> fresh;
        for (std::size_t i = 0; i < count; ++i) {
            const void* c = i < live.size() ? static_cast<const void*>(live[i])
                                            : static_cast<const void*>(tappable[i - live.size()]);
            shown.push_back(c);
            if (std::find(shownBefore_.begin(), shownBefore_.end(), c) == shownBefore_.end())
                fresh.push_back(i);
        }
        shownBefore_ = std::move(shown);
        std::size_t at = 0;
        if (!fresh.empty() && chance(random_) < 0.6) {
            std::uniform_int_distribution<std::size_t> pick(0, fresh.size() - 1);
            at = fresh[pick(random_)];
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, count - 1);
            at = pick(random_);
        }
        if (at < live.size())
            live[at]->Click();
        else
            tappable[at - live.size()]->onTap.Raise();
        ++taps_;
        std::uniform_real_distribution<double> look(0.1, 1.5);
        Idle(look(random_));
    }

    void Restart() {
        const std::string before = LiveState(*session_);
        session_->RequestQuit();
        session_.reset();
        const std::string onDisk = DiskState(folder_);
        Start();
        const std::string after = LiveState(*session_);
        ++restarts_;
        Tally(before);
        if (onDisk != before)
            Finding("the files after a quit differ from the game before it", before, onDisk);
        else if (after != before)
            Finding("the game after a restart differs from the game before it", before, after);
        if (Broke()) {
            // A random player spends everything and then only wanders the menus: a new game
            // on an empty folder keeps the run buying, brewing and selling.
            session_.reset();
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            Start();
            ++newGames_;
        }
    }

    // What the saved states held, to tell a run that played from one that only wandered.
    void Tally(const std::string& state) {
        const auto has = [&](const char* list) {
            const std::size_t at = state.find(std::string(list) + ".Count=");
            return at != std::string::npos &&
                   state.compare(at + std::strlen(list) + 7, 2, "0\n") != 0;
        };
        withIngredients_ += has("ItemsData") ? 1 : 0;
        withPotions_ += has("PotioneData") ? 1 : 0;
        withRewards_ += state.find("IsRewarded=true") != std::string::npos ? 1 : 0;
        withQuests_ += state.find("TaskState=\"InProgress\"") != std::string::npos ? 1 : 0;
        withPlates_ += state.find("\"Plates\":[{") != std::string::npos ? 1 : 0;
        withBrew_ += state.find("\"Boil\":") != std::string::npos ||
                             state.find("\"Result\":") != std::string::npos
                         ? 1
                         : 0;
    }

    // Too few coins for an ingredient, and nothing owned to brew or sell.
    bool Broke() {
        Scene& scene = session_->GetScene();
        const auto* wallet = scene.FindObjectOfType<GameCurrency>(true);
        const auto* manager = scene.FindObjectOfType<SaveLoadManager>(true);
        if (wallet == nullptr || manager == nullptr || wallet->Coins >= 60)
            return false;
        std::optional<std::vector<nrbf::ItemsSaveData>> items;
        std::optional<std::vector<nrbf::PotioneSaveData>> potions;
        WriteInto(manager->itemsSave, items);
        WriteInto(manager->potionsSave, potions);
        const auto owned = [](const auto& list) {
            for (const auto& e : *list) {
                if (e.Quantity > 0)
                    return true;
            }
            return false;
        };
        return !owned(items) && potions->empty();
    }

    void Finding(const std::string& what, const std::string& expected, const std::string& found) {
        ++findings_;
        std::printf("soak: restart %d: %s: %s\n", restarts_, what.c_str(),
                    FirstDifference(expected, found).c_str());
        if (findings_ <= settings_.maxFindings) {
            const fs::path file =
                settings_.work / ("finding-" + std::to_string(findings_) + ".txt");
            std::ofstream out(file);
            out << what << "\n--- expected\n" << expected << "--- found\n" << found;
            std::printf("soak: both states in %s\n", file.string().c_str());
        }
        std::fflush(stdout);
    }

    void Report(Clock::time_point begun) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - begun).count();
        std::printf(
            "soak: %6.1f min, %ld taps, %d restarts, %d findings, RSS %.1f MiB, heap %.1f MiB\n",
            elapsed / 60.0, taps_, restarts_, findings_, Mib(lastRss_), Mib(HeapInUse()));
        std::fflush(stdout);
    }

    Settings settings_;
    std::mt19937 random_;
    fs::path folder_;
    FixedDateTimeSource dates_;
    double clock_ = 0.0;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<GameSession> session_;
    // What was on screen to tap at the last tap.
    std::vector<const void*> shownBefore_;
    long taps_ = 0;
    long waits_ = 0;
    long clockMoves_ = 0;
    int restarts_ = 0;
    int newGames_ = 0;
    int withIngredients_ = 0;
    int withPotions_ = 0;
    int withRewards_ = 0;
    int withQuests_ = 0;
    int withPlates_ = 0;
    int withBrew_ = 0;
    int findings_ = 0;
    std::size_t lastRss_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App app{"Plays the game with a seeded random player and checks every restart"};
    app.add_option("--minutes", s.minutes, "how long to play (wall clock)")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", s.seed, "the player's and the game's seed");
    s.work = fs::temp_directory_path() / ("cauldron-soak-" + std::to_string(::getpid()));
    app.add_option("--work", s.work, "the data folder, the log and the findings go here");
    app.add_option("--restart-every", s.restartEvery, "actions between restarts (0: 15 to 60)");
    app.add_option("--restarts", s.restarts, "stop after this many restarts (0: at the minutes)");
    app.add_option("--data", s.data, "the content folder");
    app.add_option("--assets", s.assets, "the assets folder");
    CLI11_PARSE(app, argc, argv);
    try {
        fs::create_directories(s.work);
        Soak soak(s);
        return soak.Run();
    } catch (const std::exception& e) {
        std::cerr << "soak: the game cannot be played: " << e.what() << "\n";
        return 2;
    }
}
