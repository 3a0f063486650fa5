#include "app/SdlFactory.h"

namespace cauldron {

std::unique_ptr<Backend> SdlFactory::Window(const std::filesystem::path&, int, int, std::string& error) {
    error = "the window backend is not built yet";
    return nullptr;
}

std::unique_ptr<Canvas> SdlFactory::Software(const std::filesystem::path&, int, int, std::string& error) {
    error = "the software canvas is not built yet";
    return nullptr;
}

}  // namespace cauldron
