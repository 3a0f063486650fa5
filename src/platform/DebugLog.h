#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cauldron {

// The debug log: plain text lines. Keeps every line of the run (tests read them) and hands each
// to an optional sink (a file, the terminal).
class DebugLog {
  public:
    void Log(std::string_view line);
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
};

}  // namespace cauldron
