#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/SdlFactory.h"
#include "content/GameContent.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"

namespace cauldron {

// The real workshop on the headless backend for benchmarks, drawing on a software canvas of
// the given size (none when width is 0), with a data folder of its own that goes away after.
struct BenchWorkshop {
    std::filesystem::path folder;
    HeadlessBackend backend;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<GameSession> session;

    BenchWorkshop(const std::string& name, int width, int height, std::uint32_t seed) {
        folder = std::filesystem::temp_directory_path() / ("cauldron-bench-" + name);
        std::filesystem::remove_all(folder);
        const std::filesystem::path root = CAULDRON_SOURCE_DIR;
        std::string error;
        if (width > 0) {
            canvas = SdlFactory::Software(root / "assets", width, height, error);
            backend.SetCanvas(canvas.get());
        }
        SessionOptions options;
        options.dataFolder = folder;
        options.contentFolder = root / "data";
        options.assetsFolder = root / "assets";
        options.seed = seed;
        // The frames measured are the workshop's own, not the guided tour's.
        options.skipTutorial = true;
        session = std::make_unique<GameSession>(backend, options);
    }
    ~BenchWorkshop() {
        session.reset();
        std::filesystem::remove_all(folder);
    }
    bool Draws() const { return canvas != nullptr; }
    void Frame() { session->Frame(1.0 / 60.0, Draws()); }

    // The save of a workshop some way into the game: six kinds of ingredient owned and bought,
    // a third of the recipes known.
    void OwnATypicalWorkshop() {
        Scene& scene = session->GetScene();
        const GameContent& content = session->Content();
        auto& ingredients = *scene.FindObjectOfType<UI_Inventory>(true);
        auto& prices = *scene.FindObjectOfType<ItemPriceChanges>(true);
        for (std::size_t i = 0; i < 6 && i < content.Catalogue().size(); ++i) {
            Item* item = content.Catalogue()[i];
            item->Quantity = static_cast<std::int32_t>(i + 1);
            ingredients.existingInventoryItems.push_back(item);
            prices.itemsBuyedTimes[item->Name] = static_cast<std::int32_t>(i + 2);
        }
        const auto& recipes = content.Recipes();
        for (std::size_t i = 0; i < recipes.size(); i += 3)
            recipes[i]->IsDiscovered = true;
    }
};

}  // namespace cauldron
