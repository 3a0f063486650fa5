#pragma once

#include <memory>
#include <string>

namespace cauldron {

class AppRun;

// The game's side of the web page (web/shell.html), for the browser build only.
namespace BrowserPage {

// Hands the run to the browser's animation frames and returns at once; when the run ends the
// page is told how (Ended).
void Play(std::unique_ptr<AppRun> run);
// Asks the page to write the data folder back to the browser's storage.
void Persist();
// Tells the page that the run is over: status 0, or the failure's text.
void Ended(int exitCode, const std::string& failure);

}  // namespace BrowserPage

}  // namespace cauldron
