// A headless player that plays the game the way a sensible player would, to measure how long
// ordinary play takes to reach the cauldron's upgrades. It buys the ingredients of the recipes
// it knows, brews, taps the right bubbles most of the time, sells what no one asked for, serves
// the visitors' quests (reading their recipe panels to learn what to brew), takes the starter
// gift and buys boil parts once it can spare the coins. Every tap costs it a moment, as a
// person's would; the wall clock moves with the game.
//
//     cauldron-pacing [--data DIR] [--assets DIR] [--seed N] [--hours H] [--skill P] [--verbose]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "core/GameCurrency.h"
#include "platform/Button.h"
#include "platform/FixedDateTimeSource.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "progression/Achivements_UI.h"
#include "quests/CharacterScrollSelect.h"
#include "quests/TaskManager.h"
#include "trade/BuyGameCurrency.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_SellShop.h"

using namespace cauldron;

namespace {

constexpr double kFrame = 1.0 / 30.0;
// What a tap costs a person: finding the button, tapping, looking at what changed.
constexpr double kTapTime = 0.7;

struct Options {
    std::filesystem::path data = std::filesystem::path(CAULDRON_SOURCE_DIR) / "data";
    std::filesystem::path assets = std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
    unsigned seed = 1;
    double hours = 6.0;
    // The chance that a right bubble is tapped before it bursts; a wrong one is tapped by
    // mistake at a tenth of the rest.
    double skill = 0.85;
    bool verbose = false;
};

class Player {
  public:
    explicit Player(const Options& o)
        : options_(o),
          random_(o.seed),
          folder_(std::filesystem::temp_directory_path() /
                  ("cauldron-pacing-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        dates_ = std::make_unique<FixedDateTimeSource>(*DateTime::FromCivil(2027, 1, 4, 18, 0, 0));
        backend_ = std::make_unique<HeadlessBackend>();
        SessionOptions so;
        so.dataFolder = folder_;
        so.contentFolder = o.data;
        so.assetsFolder = o.assets;
        so.seed = o.seed;
        so.dates = dates_.get();
        // The pacing player knows the game: it starts past the guided tour.
        so.skipTutorial = true;
        session_ = std::make_unique<GameSession>(*backend_, so);
    }
    ~Player() {
        session_.reset();
        backend_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void Play() {
        Log("start: %d coins", Wallet().Coins);
        TakeStarterGift();
        const double end = options_.hours * 3600.0;
        while (time_ < end && upgrades_.size() < 2) {
            ServeQuests();
            TakeAchievements();
            if (!Brew())
                Idle(30.0);
            SellUnwanted();
            BuyBoilParts();
            CheckUpgrades();
        }
        std::printf("brews %d (failed %d), quests served %d, coins now %d\n", brews_, failed_,
                    served_, Wallet().Coins);
        for (std::size_t i = 0; i < upgrades_.size(); ++i)
            std::printf("upgrade %zu at %.1f min\n", i + 1, upgrades_[i] / 60.0);
        if (upgrades_.size() < 2)
            std::printf("no %s upgrade within %.1f h\n", upgrades_.empty() ? "first" : "second",
                        options_.hours);
    }

  private:
    template <typename... A>
    void Log(const char* format, A... args) {
        if (!options_.verbose)
            return;
        std::printf("[%6.1f min] ", time_ / 60.0);
        std::printf(format, args...);
        std::printf("\n");
    }

    Scene& GetScene() { return session_->GetScene(); }
    const GameContent& Content() { return session_->Content(); }
    GameCurrency& Wallet() { return *GameCurrency::Instance; }
    template <typename T>
    T& One() {
        return *GetScene().FindObjectOfType<T>(true);
    }

    void Step() {
        session_->Frame(kFrame, false);
        clock_ += kFrame;
        time_ += kFrame;
        const auto whole = static_cast<std::int64_t>(clock_);
        if (whole > 0) {
            dates_->Advance(whole);
            clock_ -= static_cast<double>(whole);
        }
    }
    void Idle(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            Step();
    }
    bool Shown(const std::string& path) {
        Node* n = GetScene().Find(path);
        return n != nullptr && n->ActiveInHierarchy();
    }
    bool Tap(const std::string& path) {
        Node* n = GetScene().Find(path);
        if (n == nullptr || !n->ActiveInHierarchy())
            return false;
        if (auto* b = n->GetComponent<Button>())
            b->Click();
        Idle(kTapTime);
        return true;
    }

    void TakeStarterGift() {
        Tap("Canvas/TopBar/BoilParts/Add");
        Tap("Canvas/BoilPartsMenu/Window/Panel/StarterGift");
        Tap("Canvas/BoilPartsMenu/Window/Panel/Close");
        Log("starter gift: %d coins, %d parts", Wallet().Coins, Wallet().BoilParts);
    }

    void BuyBoilParts() {
        // A part when the coins for it and a few brews' ingredients are there to spare.
        const int reserve = 600;
        while (Wallet().Coins >= BuyGameCurrency::kBoilPartPrice + reserve &&
               BoilingIngridients::amountOfBoilPlates < 4) {
            Tap("Canvas/TopBar/BoilParts/Add");
            Tap("Canvas/BoilPartsMenu/Window/Panel/NextLevel/Buy");
            Tap("Canvas/BoilPartsMenu/Window/Confirm/Panel/Buy");
            Tap("Canvas/BoilPartsMenu/Window/Panel/Close");
            Log("bought a part: %d coins, %d parts", Wallet().Coins, Wallet().BoilParts);
            CheckUpgrades();
        }
    }

    void CheckUpgrades() {
        const int plates = BoilingIngridients::amountOfBoilPlates;
        if (plates > lastPlates_) {
            upgrades_.push_back(time_);
            Log("cauldron now has %d plates", plates);
        }
        lastPlates_ = plates;
    }

    // Visits every visitor in the roster: reads new tasks, looks up their recipes, hands over
    // what they asked for.
    void ServeQuests() {
        if (time_ - lastVisit_ < 90.0 && !brewedWanted_)
            return;
        lastVisit_ = time_;
        brewedWanted_ = false;
        auto& roster = One<CharacterScrollSelect>();
        Tap("Canvas/Menu/Quests");
        for (Character* c : std::vector<Character*>(roster.discoveredCharacters)) {
            const std::string view = "Canvas/Quests/Window/Panel/Views/" + c->CharacterName;
            Tap("Canvas/Quests/Window/Panel/Roster/Content/" + c->CharacterName + "/Button");
            for (int i = 0; i < 30 && c->taskStages == Character::TaskStages::AtStart; ++i)
                Tap(view + "/Dialogue/Button");
            if (c->taskStages == Character::TaskStages::InProgress &&
                !known_.contains(c->CharacterName + std::to_string(c->TaskID))) {
                known_.insert(c->CharacterName + std::to_string(c->TaskID));
                Tap(view + "/RecipeButton");
                Tap(view + "/Recipe/Close");
            }
            if (Tap(view + "/Complete")) {
                ++served_;
                Log("served %s task %d: %d coins, %d parts", c->CharacterName.c_str(), c->TaskID,
                    Wallet().Coins, Wallet().BoilParts);
                Idle(8.0);  // the thanks are read
                CheckUpgrades();
            }
        }
        Tap("Canvas/Quests/Window/Panel/Close");
    }

    // Takes the reward of every collection whose recipes are all known, as a player who opens
    // the achievements book now and then would.
    void TakeAchievements() {
        Achivements_UI* book = GetScene().FindObjectOfType<Achivements_UI>(true);
        if (book == nullptr)
            return;
        for (std::size_t i = 0; i < book->Achivements.size(); ++i) {
            const Achivement& a = *book->Achivements[i];
            if (a.IsRewarded)
                continue;
            bool complete = true;
            for (const FinalResultFormula* r : a.PotionsInAchivement)
                complete = complete && r->IsDiscovered;
            if (!complete)
                continue;
            book->TakeReward(static_cast<int>(i));
            Idle(3.0 * kTapTime);
            book->CloseRewardMenu();
            Log("achievement %s: %d coins, %d parts", a.AchivementName.c_str(), Wallet().Coins,
                Wallet().BoilParts);
            CheckUpgrades();
        }
    }

    // Potions that some visitor's current task wants and the panel cannot give yet.
    std::vector<Requierment> Wanted() {
        std::vector<Requierment> wanted;
        std::vector<bool> used(One<UI_PotionInventory>().existingPotions.size(), false);
        for (Node* n : {GetScene().Find("Systems/QuestGivers")}) {
            for (std::size_t i = 0; n != nullptr && i < n->ChildCount(); ++i) {
                auto* giver = n->Child(i)->GetComponent<TaskManager>();
                if (giver == nullptr || !giver->character->IsDiscovered ||
                    giver->character->taskStages != Character::TaskStages::InProgress) {
                    continue;
                }
                for (const Requierment& r : giver->taskRequirements) {
                    const int p = PotionFor(r, used);
                    if (p >= 0)
                        used[static_cast<std::size_t>(p)] = true;
                    else
                        wanted.push_back(r);
                }
            }
        }
        return wanted;
    }

    int PotionFor(const Requierment& r, const std::vector<bool>& used) {
        const auto& potions = One<UI_PotionInventory>().existingPotions;
        for (std::size_t i = 0; i < potions.size(); ++i) {
            const Potion& p = potions[i];
            if (!used[i] && p.isPotionInInventory && p.Name == r.RequiredPotion->Name &&
                (r.RequirementLevel == 0 || p.QualityLvl >= r.RequirementLevel)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    int OwnedPotion(const std::string& name) {
        const auto& potions = One<UI_PotionInventory>().existingPotions;
        for (std::size_t i = 0; i < potions.size(); ++i) {
            if (potions[i].isPotionInInventory && potions[i].Name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    static std::vector<Item*> Ingredients(const FinalResultFormula& r) {
        std::vector<Item*> items = {r.FirstIngridient, r.SecondIngridient, r.ThirdIngridient,
                                    r.ForthIngridient};
        items.resize(static_cast<std::size_t>(r.AmountOfIngridients));
        return items;
    }

    bool IsPotion(const Item& item) { return Content().FindRecipe(item.Name) != nullptr; }

    // What the shop ingredients of a recipe cost now; potions laid as ingredients cost nothing
    // here, as they are already owned when this is asked.
    int Cost(const FinalResultFormula& r) {
        int cost = 0;
        for (Item* i : Ingredients(r)) {
            if (!IsPotion(*i))
                cost += i->Price;
        }
        return cost;
    }

    // The recipe to brew next: what a visitor waits for (or the potion it is made from), else
    // the known recipe that pays best for its boil.
    const FinalResultFormula* Choose() {
        const int plates = BoilingIngridients::amountOfBoilPlates;
        for (const Requierment& r : Wanted()) {
            const FinalResultFormula* recipe = r.RequiredPotion;
            for (int depth = 0; depth < 3 && recipe != nullptr; ++depth) {
                if (recipe->AmountOfIngridients > plates)
                    break;
                const FinalResultFormula* missing = nullptr;
                for (Item* i : Ingredients(*recipe)) {
                    if (IsPotion(*i) && OwnedPotion(i->Name) < 0)
                        missing = Content().FindRecipe(i->Name);
                }
                if (missing == nullptr) {
                    if (Cost(*recipe) <= Wallet().Coins)
                        return recipe;
                    break;
                }
                recipe = missing;
            }
        }
        const FinalResultFormula* best = nullptr;
        double bestRate = 0.0;
        for (const FinalResultFormula* r : Content().Recipes()) {
            if (r->IsUnsuccesfulPotion || !r->IsDiscovered || r->AmountOfIngridients > plates)
                continue;
            bool simple = true;
            int base = 0;
            for (Item* i : Ingredients(*r)) {
                simple = simple && !IsPotion(*i);
                base += i->BasePrice;
            }
            if (!simple || Cost(*r) > Wallet().Coins)
                continue;
            // Sold at quality 3 of its value (110 % of the base prices), less what it costs.
            const double profit =
                UI_SellShop::SalePrice(static_cast<int>(base * 1.1f), 3) - Cost(*r);
            const double boil = 20.0 * (1 << (r->lvlOfPoutine - 1)) + 12.0;
            if (profit / boil > bestRate) {
                bestRate = profit / boil;
                best = r;
            }
        }
        return best;
    }

    bool Brew() {
        const FinalResultFormula* recipe = Choose();
        if (recipe == nullptr)
            return false;
        const std::vector<Item*> items = Ingredients(*recipe);
        std::vector<std::string> toBuy;
        for (Item* i : items) {
            if (!IsPotion(*i) && i->Quantity <= 0)
                toBuy.push_back(i->Name);
        }
        if (!toBuy.empty()) {
            Tap("Canvas/Menu/Shop");
            for (const std::string& name : toBuy) {
                Tap("Canvas/IngredientShop/Window/Panel/List/Content/" + name + "/Button");
                Tap("Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy");
            }
            Tap("Canvas/IngredientShop/Window/Panel/Close");
        }
        for (Item* i : items) {
            if (IsPotion(*i)) {
                const int p = OwnedPotion(i->Name);
                if (p < 0)
                    return false;
                auto& panel = One<UI_PotionInventory>();
                panel.OnDropButtonClicked(p);
                Idle(kTapTime);
                panel.OnBoilButtonPressed(p);
                Idle(kTapTime);
            } else {
                const std::string entry = "Canvas/Ingredients/List/Content/" + i->Name;
                if (!Tap(entry + "/Button") || !Tap(entry + "/Menu/ToCauldron")) {
                    Log("could not lay %s", i->Name.c_str());
                    return false;
                }
                // The alchemist's throw keeps the panel shut until it lands.
                Idle(1.0);
            }
        }
        if (!ProgressOfMakingPotine::isAllPlatesPlaced)
            Tap("Canvas/Brewing/BoilButton");
        if (!ProgressOfMakingPotine::isAllPlatesPlaced) {
            Log("the brew of %s did not start", recipe->Name.c_str());
            return false;
        }
        // The boil, with the bubbles tapped as a person would.
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        for (int guard = 0; guard < 30 * 400 && !Shown("Canvas/Brewing/Result"); ++guard) {
            std::vector<BubbleBehaiviour*> bubbles;
            GetScene().Root().GetComponentsInChildren(bubbles, false);
            for (BubbleBehaiviour* b : bubbles) {
                // One decision per bubble's life, even if its object is used again.
                const std::pair<const void*, float> life{b, b->startTime};
                if (!b->GetNode().ActiveInHierarchy() || decided_.contains(life))
                    continue;
                decided_.insert(life);
                const bool tap = b->isRightColor ? chance(random_) < options_.skill
                                                 : chance(random_) < (1.0 - options_.skill) / 10.0;
                if (tap)
                    b->OnTap();
            }
            Step();
        }
        decided_.clear();
        const FinalResultFormula* result = One<ProgressOfMakingPotine>().finalResult;
        const bool failed = result == nullptr || result->IsUnsuccesfulPotion;
        ++brews_;
        failed_ += failed ? 1 : 0;
        Log("brewed %s, quality %d", result != nullptr ? result->Name.c_str() : "?",
            result != nullptr ? result->QualityLvl : 0);
        Tap("Canvas/Brewing/Result");
        Idle(1.0);
        // A discovery window may have opened on a failed brew; close whatever menu is open.
        brewedWanted_ = !Wanted().empty();
        return true;
    }

    // Sells every owned potion that no visitor's task is waiting for.
    void SellUnwanted() {
        auto& potions = One<UI_PotionInventory>().existingPotions;
        std::vector<bool> keep(potions.size(), false);
        for (Node* n : {GetScene().Find("Systems/QuestGivers")}) {
            for (std::size_t i = 0; n != nullptr && i < n->ChildCount(); ++i) {
                auto* giver = n->Child(i)->GetComponent<TaskManager>();
                if (giver == nullptr || !giver->character->IsDiscovered ||
                    giver->character->taskStages == Character::TaskStages::InReload) {
                    continue;
                }
                for (const Requierment& r : giver->taskRequirements) {
                    const int p = PotionFor(r, keep);
                    if (p >= 0)
                        keep[static_cast<std::size_t>(p)] = true;
                }
                // The potions that wanted potions are made from.
                for (const Requierment& r : giver->taskRequirements) {
                    for (Item* i : Ingredients(*r.RequiredPotion)) {
                        const int p = OwnedPotion(i->Name);
                        if (p >= 0 && IsPotion(*i))
                            keep[static_cast<std::size_t>(p)] = true;
                    }
                }
            }
        }
        std::vector<int> sell;
        for (std::size_t p = 0; p < potions.size(); ++p) {
            if (potions[p].isPotionInInventory && !keep[p])
                sell.push_back(static_cast<int>(p));
        }
        if (sell.empty())
            return;
        auto& shop = One<UI_SellShop>();
        Tap("Canvas/Menu/Sell");
        // Identical potions share a row.
        for (int p : sell) {
            const int row = shop.RowOfPotion(p);
            shop.OnPotionClicked(row, p);
            Idle(kTapTime);
            shop.OnSellButtonPressed(p, row);
            Idle(kTapTime);
        }
        Tap("Canvas/SellShop/Window/Panel/Close");
    }

    Options options_;
    std::mt19937 random_;
    std::filesystem::path folder_;
    std::unique_ptr<FixedDateTimeSource> dates_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<GameSession> session_;
    double time_ = 0.0;
    double clock_ = 0.0;
    double lastVisit_ = -1000.0;
    bool brewedWanted_ = false;
    int lastPlates_ = 2;
    int brews_ = 0;
    int failed_ = 0;
    int served_ = 0;
    std::vector<double> upgrades_;
    std::set<std::string> known_;
    std::set<std::pair<const void*, float>> decided_;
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
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--hours")
            o.hours = std::stod(next());
        else if (a == "--skill")
            o.skill = std::stod(next());
        else if (a == "--verbose")
            o.verbose = true;
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    Player player(o);
    player.Play();
    return 0;
}
