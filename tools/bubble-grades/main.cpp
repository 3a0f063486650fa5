// Measures what the bubble mini-game pays different players: for each recipe level it brews one
// recipe on a fresh workshop per seed and taps the bubbles as the player would, then counts the
// qualities the boils earned. The players: one who taps nothing, one who taps every bubble with
// even odds whatever its colour, one who taps most right bubbles and now and then a wrong one,
// and one who taps every right bubble and no wrong one.
//
//     cauldron-bubble-grades [--data DIR] [--assets DIR] [--boils N] [--level L]

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/FinalResultFormula.h"
#include "core/Item.h"
#include "platform/Button.h"
#include "platform/FixedDateTimeSource.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "trade/UI_Inventory.h"

using namespace cauldron;

namespace {

constexpr double kFrame = 1.0 / 30.0;

struct Player {
    const char* name;
    // The chances that a right bubble and a wrong one are tapped, decided once per bubble as it
    // rises.
    double right;
    double wrong;
};

constexpr Player kPlayers[] = {
    {"taps nothing", 0.0, 0.0},
    {"taps at random (1 in 2, any colour)", 0.5, 0.5},
    {"taps well (85% of right, 1.5% of wrong)", 0.85, 0.015},
    {"taps every right one, no wrong one", 1.0, 0.0},
};

// One recipe of each level whose ingredients the shop sells, so a fresh workshop can lay it.
constexpr const char* kRecipes[] = {"Swamp Tonic", "Shadow Step", "Invisibility Elixir",
                                    "Philosopher's Elixir"};

struct Options {
    std::filesystem::path data = std::filesystem::path(CAULDRON_SOURCE_DIR) / "data";
    std::filesystem::path assets = std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
    int boils = 100;
    int level = 0;  // 0: every level
};

class Boil {
  public:
    Boil(const Options& o, unsigned seed)
        : folder_(std::filesystem::temp_directory_path() /
                  ("cauldron-bubble-grades-" + std::to_string(::getpid()))),
          random_(seed) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Four plates, so that a recipe of any size can be laid.
        std::ofstream(folder_ / "prefs.json") << "{\"BoilLvlStage\": \"Three\"}\n";
        dates_ = std::make_unique<FixedDateTimeSource>(*DateTime::FromCivil(2027, 1, 4, 18, 0, 0));
        backend_ = std::make_unique<HeadlessBackend>();
        SessionOptions so;
        so.dataFolder = folder_;
        so.contentFolder = o.data;
        so.assetsFolder = o.assets;
        so.seed = seed;
        so.dates = dates_.get();
        so.skipTutorial = true;
        session_ = std::make_unique<GameSession>(*backend_, so);
    }
    ~Boil() {
        session_.reset();
        backend_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Brews the recipe with the player's taps; the quality it earned, 0 when it did not boil.
    int Brew(const std::string& recipeName, const Player& player) {
        Scene& scene = session_->GetScene();
        FinalResultFormula* recipe = nullptr;
        for (FinalResultFormula* r : session_->Content().Recipes()) {
            if (r->Name == recipeName)
                recipe = r;
        }
        auto* panel = scene.FindObjectOfType<UI_Inventory>(true);
        if (recipe == nullptr || panel == nullptr)
            return 0;
        Item* slots[] = {recipe->FirstIngridient, recipe->SecondIngridient, recipe->ThirdIngridient,
                         recipe->ForthIngridient};
        for (int k = 0; k < recipe->AmountOfIngridients; ++k) {
            Item& item = *slots[k];
            if (item.isItemInInventory)
                panel->AddCurrentItemToInventory(item);
            else
                panel->AddItem(item);
            Idle(0.1);
            panel->OnBoilButtonPressed(item.id);
            Idle(1.0);  // the alchemist's throw
        }
        if (!ProgressOfMakingPotine::isAllPlatesPlaced) {
            if (auto* boil = Find("Canvas/Brewing/BoilButton"))
                if (auto* button = boil->GetComponent<Button>())
                    button->Click();
        }
        if (!ProgressOfMakingPotine::isAllPlatesPlaced)
            return 0;
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        std::set<std::pair<const void*, float>> decided;
        for (int guard = 0; guard < 30 * 400; ++guard) {
            const Node* result = Find("Canvas/Brewing/Result");
            if (result != nullptr && result->ActiveInHierarchy())
                break;
            std::vector<BubbleBehaiviour*> bubbles;
            scene.Root().GetComponentsInChildren(bubbles, false);
            for (BubbleBehaiviour* b : bubbles) {
                const std::pair<const void*, float> life{b, b->startTime};
                if (!b->GetNode().ActiveInHierarchy() || decided.contains(life))
                    continue;
                decided.insert(life);
                if (chance(random_) < (b->isRightColor ? player.right : player.wrong))
                    b->OnTap();
            }
            Idle(kFrame);
        }
        return recipe->QualityLvl;
    }

  private:
    Node* Find(const std::string& path) { return session_->GetScene().Find(path); }
    void Idle(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            session_->Frame(kFrame, false);
    }

    std::filesystem::path folder_;
    std::mt19937 random_;
    std::unique_ptr<FixedDateTimeSource> dates_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--data")
            o.data = next();
        else if (a == "--assets")
            o.assets = next();
        else if (a == "--boils")
            o.boils = std::stoi(next());
        else if (a == "--level")
            o.level = std::stoi(next());
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    std::printf("| level | player | 1 star | 2 stars | 3 stars | 4 stars | mean |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int level = 1; level <= 4; ++level) {
        if (o.level != 0 && o.level != level)
            continue;
        for (const Player& player : kPlayers) {
            int counts[5] = {};
            double sum = 0;
            for (int seed = 1; seed <= o.boils; ++seed) {
                Boil boil(o, static_cast<unsigned>(seed));
                const int q = boil.Brew(kRecipes[level - 1], player);
                ++counts[q >= 0 && q <= 4 ? q : 0];
                sum += q;
            }
            std::printf("| %d (%s) | %s | %d | %d | %d | %d | %.2f |", level, kRecipes[level - 1],
                        player.name, counts[1], counts[2], counts[3], counts[4], sum / o.boils);
            if (counts[0] > 0)
                std::printf(" %d did not boil", counts[0]);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
