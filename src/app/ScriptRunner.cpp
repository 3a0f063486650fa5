#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "app/GameSession.h"
#include "app/ScriptClock.h"
#include "core/GameCurrency.h"
#include "platform/Button.h"
#include "platform/InputRouter.h"
#include "platform/Label.h"
#include "platform/Material.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/SpriteRenderer.h"
#include "platform/TapTargets.h"

namespace cauldron {

namespace {

// Returns a view into the same characters, so the script text must stay alive while it is used.
// Carriage returns count as blanks here, which lets a script with "\r\n" line ends parse like one
// with "\n".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The line without its comment; a '#' inside quotes is text.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An escaped character inside quotes is stepped over, so \" does not end the quoted part.
        // In `expect log "a \" # b"` the '#' is still inside quotes and the whole line is kept.
        // Outside quotes a backslash has no special meaning. With an unclosed quote a later '#'
        // stays in the line, and the quoted-text parser then refuses it.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Reads digits with at most one point and nothing else: no sign, exponent or blanks. `out` is
// written only on success.
bool ParseSeconds(std::string_view text, double& out) {
    // No floating-point from_chars on every toolchain we build for: read it by hand.
    if (text.empty())
        return false;
    double value = 0.0;
    // Doubles as the "point seen" flag: zero while reading the whole part, then the weight of the
    // next decimal. For "12.5" value goes 1, 12, then the point sets scale to 0.1 and the 5 adds
    // 0.5. A second point finds scale already set and falls through to the refusal.
    double scale = 0.0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0.0) {
                value = value * 10.0 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10.0;
            }
        } else if (c == '.' && scale == 0.0) {
            scale = 0.1;
        } else {
            return false;
        }
    }
    // Needs at least one digit, so "." alone is refused. The cap of a million keeps a wait at 60
    // million frames or fewer, which fits even a 32-bit long.
    if (!digits || value > 1e6)
        return false;
    out = value;
    return true;
}

// A decimal number that may be negative ("-0.5", "2.7").
bool ParseNumber(std::string_view text, double& out) {
    // The sign is taken off here because ParseSeconds accepts none. A lone "-" leaves an empty
    // text and fails there, and "--1" fails on its second sign.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (!ParseSeconds(text, out))
        return false;
    if (negative)
        out = -out;
    return true;
}

// Whole-text integer parse: leftovers such as the "x" in "12x" make it fail, as does a value too
// large for 64 bits.
bool ParseInt(std::string_view text, std::int64_t& out) {
    // std::from_chars takes a leading '-' but not a '+', so the plus is dropped first. It is left
    // in place before a minus, so that "+-5" fails instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "+90m", "-2h", "30s", "1d": seconds, or false.
bool ParseClockShift(std::string_view text, std::int64_t& out) {
    if (text.size() < 2)
        return false;
    std::int64_t unit = 0;
    switch (text.back()) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = 86400;
            break;
        default:
            return false;
    }
    // The last character has picked the unit and the rest is the amount: "+90m" gives 90 * 60 =
    // 5400 and "-2h" gives -7200. The amount is bounded before it is multiplied. At most about
    // 3.2e9 times 86400 is roughly 2.7e14, well within 64 bits, so the product can be tested in
    // turn.
    std::int64_t amount = 0;
    // A hundred years either way is more than any delay in the game and far from overflow.
    if (!ParseInt(text.substr(0, text.size() - 1), amount) || amount > 100 * 366 * 86400LL ||
        amount < -100 * 366 * 86400LL || std::llabs(amount * unit) > 100 * 366 * 86400LL) {
        return false;
    }
    out = amount * unit;
    return true;
}

// A text in double quotes, with \" \\ and \n; nothing may follow the closing quote.
bool ParseQuoted(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"')
        return false;
    out.clear();
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // The first unescaped quote decides the result: it must be the last character, so `"a" b`
        // is refused. On failure `out` may hold the part read so far.
        if (c == '"')
            return i + 1 == text.size();
        // A backslash takes the next character with it. Unknown escapes such as \t are refused
        // rather than passed through. A backslash at the very end is added as text, but the loop
        // then ends without a closing quote and the parse fails.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            if (next == 'n') {
                out += '\n';
            } else if (next == '"' || next == '\\') {
                out += next;
            } else {
                return false;
            }
        } else {
            out += c;
        }
    }
    return false;
}

// The reverse of ParseQuoted: a text shown in an error message is escaped so that it can be copied
// back into an `expect` line. It also keeps a label of several lines on one line of output.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
    }
    return out + "\"";
}

// Parses what follows "expect".
bool ParseExpect(std::string_view arg, ScriptCommand& c, std::string& what) {
    const std::size_t space = arg.find_first_of(" \t");
    const std::string_view check = arg.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : Trim(arg.substr(space + 1));
    c.kind = ScriptCommand::Kind::Expect;
    using Check = ScriptCommand::Check;
    if (check == "shown" || check == "hidden" || check == "gone") {
        c.check = check == "shown" ? Check::Shown : check == "hidden" ? Check::Hidden : Check::Gone;
        if (rest.empty()) {
            what = "expect " + std::string(check) + " needs the path of a node";
            return false;
        }
        c.text = rest;
        return true;
    }
    if (check == "focus") {
        c.check = Check::Focus;
        if (rest.empty()) {
            what = "expect focus needs the path of a node";
            return false;
        }
        c.text = rest;
        return true;
    }
    if (check == "text") {
        c.check = Check::Text;
        const std::size_t quote = rest.find('"');
        c.text = Trim(rest.substr(0, quote));
        if (quote == std::string_view::npos || c.text.empty() ||
            !ParseQuoted(rest.substr(quote), c.expected)) {
            what = "expect text needs a path and a text in double quotes";
            return false;
        }
        return true;
    }
    if (check == "coins") {
        c.check = Check::Coins;
        std::string_view numbers = rest;
        while (!numbers.empty()) {
            const std::size_t gap = numbers.find_first_of(" \t");
            std::int64_t n = 0;
            if (!ParseInt(numbers.substr(0, gap), n) || n < INT32_MIN || n > INT32_MAX) {
                what = "expect coins needs whole numbers, not \"" + std::string(rest) + "\"";
                return false;
            }
            c.numbers.push_back(static_cast<int>(n));
            numbers =
                gap == std::string_view::npos ? std::string_view() : Trim(numbers.substr(gap));
        }
        if (c.numbers.empty()) {
            what = "expect coins needs a number of coins";
            return false;
        }
        return true;
    }
    if (check == "log") {
        c.check = Check::Log;
        if (!ParseQuoted(rest, c.expected)) {
            what = "expect log needs a text in double quotes";
            return false;
        }
        return true;
    }
    if (check == "value") {
        c.check = Check::Value;
        // PATH NAME NUMBER: the last two words are the name and the number.
        const std::size_t last = rest.find_last_of(" \t");
        const std::string_view head =
            last == std::string_view::npos ? std::string_view() : Trim(rest.substr(0, last));
        const std::size_t nameAt = head.find_last_of(" \t");
        if (last == std::string_view::npos || nameAt == std::string_view::npos ||
            !ParseNumber(rest.substr(last + 1), c.number)) {
            what = "expect value needs a path, a name and a number";
            return false;
        }
        c.text = Trim(head.substr(0, nameAt));
        c.expected = head.substr(nameAt + 1);
        return true;
    }
    what = "unknown check \"" + std::string(check) +
           "\" (known: shown, hidden, gone, focus, text, coins, log, value)";
    return false;
}

// The node itself, or the first node above it, that is switched off.
const Node* HiddenAt(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (!n->ActiveSelf())
            return n;
    }
    // Reached when the node and its parents are all switched on. Returning the node itself keeps
    // the result non-null, and the caller then names no other node as the cause.
    return &node;
}

// Looks a path up and treats a node already marked destroyed as absent, even if the scene still
// finds it. The lookups by path for taps, drags and checks go through here, so `expect gone` holds
// as soon as a node is marked.
Node* Live(Scene& scene, const std::string& path) {
    Node* node = scene.Find(path);
    return node != nullptr && !node->IsDestroyed() ? node : nullptr;
}

// The node a tap, a touch or a drag acts on: there and shown, or null with what is wrong.
Node* ShownTarget(Scene& scene, const std::string& path, std::string& error) {
    Node* node = Live(scene, path);
    if (node == nullptr) {
        error = "no node at " + path;
        return nullptr;
    }
    if (!node->ActiveInHierarchy()) {
        error = "node " + path + " is hidden";
        return nullptr;
    }
    return node;
}

bool Check(GameSession& session, const ScriptCommand& c, std::string& error) {
    Scene& scene = session.GetScene();
    using K = ScriptCommand::Check;
    switch (c.check) {
        case K::Shown:
        case K::Hidden: {
            Node* node = Live(scene, c.text);
            if (node == nullptr) {
                error = "expected " + c.text + (c.check == K::Shown ? " shown" : " hidden") +
                        ", but there is no such node";
                return false;
            }
            const bool shown = node->ActiveInHierarchy();
            if (c.check == K::Shown && !shown) {
                const Node* off = HiddenAt(*node);
                error = "expected " + c.text + " shown, but it is hidden" +
                        (off == node ? std::string() : " (" + off->Path() + " is hidden)");
                return false;
            }
            if (c.check == K::Hidden && shown) {
                error = "expected " + c.text + " hidden, but it is shown";
                return false;
            }
            return true;
        }
        case K::Focus: {
            const FocusNavigator& focus = session.Focus();
            Node* node = Live(scene, c.text);
            if (node != nullptr && focus.Shown() && focus.Focused() == node)
                return true;
            error = "expected the focus on " + c.text + ", but " +
                    (node == nullptr              ? std::string("there is no such node")
                     : !focus.Shown()             ? std::string("no focus is shown")
                     : focus.Focused() != nullptr ? "it is on " + focus.Focused()->Path()
                                                  : std::string("nothing has it"));
            return false;
        }
        case K::Gone:
            if (Node* node = Live(scene, c.text)) {
                error = "expected " + c.text + " gone, but it is there (" +
                        (node->ActiveInHierarchy() ? "shown" : "hidden") + ")";
                return false;
            }
            return true;
        case K::Text: {
            Node* node = Live(scene, c.text);
            if (node == nullptr) {
                error = "expected text " + Quote(c.expected) + " at " + c.text +
                        ", but there is no such node";
                return false;
            }
            const Label* label = node->GetComponent<Label>();
            if (label == nullptr) {
                error = "expected text " + Quote(c.expected) + " at " + c.text +
                        ", but that node has no text";
                return false;
            }
            if (label->text != c.expected) {
                error = "expected text " + Quote(c.expected) + " at " + c.text + ", found " +
                        Quote(label->text);
                return false;
            }
            return true;
        }
        case K::Coins: {
            if (GameCurrency::Instance == nullptr) {
                error = "expected coins, but the game has no wallet";
                return false;
            }
            const int coins = GameCurrency::Instance->Coins;
            for (int n : c.numbers) {
                if (n == coins)
                    return true;
            }
            std::string wanted;
            for (std::size_t i = 0; i < c.numbers.size(); ++i)
                wanted += (i == 0 ? "" : ", ") + std::to_string(c.numbers[i]);
            error = "expected " + std::string(c.numbers.size() > 1 ? "one of " : "") + wanted +
                    " coins, found " + std::to_string(coins);
            return false;
        }
        case K::Value: {
            Node* node = Live(scene, c.text);
            if (node == nullptr) {
                error = "expected " + c.expected + " at " + c.text + ", but there is no such node";
                return false;
            }
            double found = 0.0;
            const auto* particles = node->GetComponent<ParticleSystem>();
            const auto* material = node->GetComponent<Material>();
            const auto* slider = node->GetComponent<Slider>();
            if (particles != nullptr && c.expected == "startSize") {
                found = particles->startSize;
            } else if (particles != nullptr && c.expected == "rateOverTime") {
                found = particles->rateOverTime;
            } else if (slider != nullptr && c.expected == "value") {
                found = slider->Value();
            } else if (material != nullptr && material->HasFloat(c.expected)) {
                found = material->GetFloat(c.expected);
            } else {
                error = "node " + c.text + " has no value named " + c.expected +
                        " (a particle system's startSize or rateOverTime, a slider's value, or "
                        "a material's float)";
                return false;
            }
            // Single-precision values written from decimal text.
            if (std::fabs(found - c.number) > 1e-4 * std::max(1.0, std::fabs(c.number))) {
                std::ostringstream what;
                what << "expected " << c.expected << ' ' << c.number << " at " << c.text
                     << ", found " << found;
                error = what.str();
                return false;
            }
            return true;
        }
        case K::Log: {
            const std::vector<std::string>& lines = session.GetPlatform().log.Lines();
            for (const std::string& line : lines) {
                if (line.find(c.expected) != std::string::npos)
                    return true;
            }
            error = "no debug log line contains " + Quote(c.expected);
            error +=
                lines.empty() ? " (the log is empty)" : " (the last: " + Quote(lines.back()) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

// One run of a script: the session it drives, how to start a new one, and where it is.
class ScriptRunner::Play::Impl {
  public:
    Impl(std::unique_ptr<GameSession>& session, const ScriptRunner::Starter& start,
         ScriptClock* clock, const std::vector<ScriptCommand>& commands, std::ostream& out,
         std::ostream& err)
        : session_(session),
          start_(start),
          clock_(clock),
          commands_(commands),
          out_(out),
          err_(err) {}

    // Returns true after a frame has been run and false once the script is over, on this call and
    // on later ones.
    bool Step();
    int ExitCode() const { return exitCode_; }

  private:
    // Runs one command but for the frames of a wait, which it leaves in `pendingFrames_`.
    // `stepped`: the command took a frame of its own.
    bool Execute(const ScriptCommand& c, std::string& error, bool& quit, bool& stepped);
    // One frame of 1/60 s; in real time only the last of a step's frames is drawn and ends the
    // step (the window waits for the display there).
    void StepFrame(bool last = true);
    // In real time, adds the time since the last step to what the game owes the wall's clock.
    void Accrue();
    bool Finish(int code) {
        done_ = true;
        exitCode_ = code;
        return false;
    }
    bool Drag(const ScriptCommand& c, std::string& error);
    bool Touch(const ScriptCommand& c, std::string& error);
    GameSession& S() { return *session_; }

    std::unique_ptr<GameSession>& session_;
    const ScriptRunner::Starter& start_;
    ScriptClock* clock_;
    const std::vector<ScriptCommand>& commands_;
    std::ostream& out_;
    std::ostream& err_;
    std::size_t next_ = 0;
    long pendingFrames_ = 0;
    // Real time not yet played, and when the last step began (negative before the first).
    double owed_ = 0.0;
    double lastStepAt_ = -1.0;
    bool done_ = false;
    int exitCode_ = 0;
};

void ScriptRunner::Play::Impl::StepFrame(bool last) {
    const bool realTime = S().GetBackend().RealTime();
    S().Frame(ScriptRunner::kFrameSeconds, realTime && last);
    if (!realTime || last)
        S().GetBackend().EndFrame(ScriptRunner::kFrameSeconds);
    if (clock_ != nullptr)
        clock_->Step(ScriptRunner::kFrameSeconds);
    owed_ = std::max(owed_ - ScriptRunner::kFrameSeconds, 0.0);
}

void ScriptRunner::Play::Impl::Accrue() {
    const double now = S().GetBackend().Seconds();
    const double since = lastStepAt_ < 0.0 ? ScriptRunner::kFrameSeconds : now - lastStepAt_;
    lastStepAt_ = now;
    // A long stall (a suspended machine, a hidden tab) counts as a short one, as in play.
    owed_ = std::min(owed_ + std::clamp(since, 0.0, ScriptRunner::kLongestFrame),
                     ScriptRunner::kLongestFrame);
}

bool ScriptRunner::Play::Impl::Touch(const ScriptCommand& c, std::string& error) {
    Node* node = ShownTarget(S().GetScene(), c.text, error);
    if (node == nullptr)
        return false;
    const Rect r = node->CanvasRect();
    const Vector2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // As a drag's finger, it waits while a panel there has only just opened or closed.
    const auto unsettled = [&] {
        const double now = S().GetPlatform().clock.RealTime();
        return S().GetScene().Taps().ChangedSince(at, now - TapTargets::kSettle);
    };
    for (int f = 0; unsettled() && f * ScriptRunner::kFrameSeconds <= TapTargets::kSettle; ++f)
        StepFrame();
    // A finger lands on whatever is on top there: the node, or something of its own inside it.
    Node* over = InputRouter::HitUi(S().GetScene(), at);
    bool reaches = false;
    for (const Node* n = over; n != nullptr && !reaches; n = n->Parent())
        reaches = n == node;
    if (!reaches) {
        error = "the touch on " + c.text + " landed on " +
                (over != nullptr ? over->Path() : std::string("nothing that takes taps"));
        return false;
    }
    S().PointAt(InputEvent::Kind::PointerDown, at);
    StepFrame();
    S().PointAt(InputEvent::Kind::PointerUp, at);
    StepFrame();
    return true;
}

bool ScriptRunner::Play::Impl::Drag(const ScriptCommand& c, std::string& error) {
    Node* node = ShownTarget(S().GetScene(), c.text, error);
    if (node == nullptr)
        return false;
    const Slider* slider = node->GetComponent<Slider>();
    if (slider == nullptr) {
        error = "node " + c.text + " has no slider to drag";
        return false;
    }
    const Rect r = node->CanvasRect();
    const bool vertical = slider->direction == Slider::Direction::Vertical;
    auto at = [&](float fraction) {
        return vertical ? Vector2{r.x + r.w * 0.5f, r.y + r.h * (1.0f - fraction)}
                        : Vector2{r.x + r.w * fraction, r.y + r.h * 0.5f};
    };
    // A finger: down on the handle where it is, a few moves, up at the place asked for.
    const float from = slider->Fraction();
    const float to = static_cast<float>(c.number);
    constexpr int kMoves = 6;
    // The press lands inside the slider (its far edges are outside its rectangle); the finger
    // may then go past them, as the slider follows it until it lifts.
    Vector2 press = at(from);
    press.x = std::clamp(press.x, r.x, r.x + r.w - 1.0f);
    press.y = std::clamp(press.y, r.y, r.y + r.h - 1.0f);
    // A player looks before the finger lands: the game takes no tap where a panel has only
    // just opened or closed (TapTargets), so the finger waits that long at most.
    const auto unsettled = [&] {
        const double now = S().GetPlatform().clock.RealTime();
        return S().GetScene().Taps().ChangedSince(press, now - TapTargets::kSettle);
    };
    for (int f = 0; unsettled() && f * ScriptRunner::kFrameSeconds <= TapTargets::kSettle; ++f)
        StepFrame();
    S().PointAt(InputEvent::Kind::PointerDown, press);
    StepFrame();
    for (int i = 1; i <= kMoves; ++i) {
        S().PointAt(InputEvent::Kind::PointerMove, at(from + (to - from) * i / kMoves));
        StepFrame();
    }
    S().PointAt(InputEvent::Kind::PointerUp, at(to));
    StepFrame();
    const Slider* after =
        Live(S().GetScene(), c.text) != nullptr ? node->GetComponent<Slider>() : nullptr;
    if (after == nullptr || std::fabs(after->Fraction() - to) > 1e-3f) {
        Node* over = InputRouter::HitUi(S().GetScene(), at(to));
        error = "the drag did not move the slider at " + c.text + " (" +
                (over != nullptr ? over->Path() + " took the finger" : "nothing took the finger") +
                ")";
        return false;
    }
    return true;
}

bool ScriptRunner::Play::Impl::Step() {
    if (done_)
        return false;
    // In a window or a page, the frames of a wait keep pace with the wall's clock: a step plays
    // as many frames of 1/60 s as the real time since the last one holds (none on a display
    // faster than 60 Hz, several on a busy machine), so that a wait of S seconds lasts S seconds
    // there, with the same frames as headless.
    const bool realTime = S().GetBackend().RealTime();
    if (realTime)
        Accrue();
    for (;;) {
        if (pendingFrames_ > 0 && !S().QuitRequested()) {
            long frames = 1;
            if (realTime) {
                const auto due =
                    static_cast<long>(std::floor(owed_ / ScriptRunner::kFrameSeconds + 1e-6));
                frames = std::min(pendingFrames_, due);
                if (frames <= 0) {
                    // Nothing due yet: the window waits for its display rather than spin.
                    S().GetBackend().EndFrame(0.0);
                    return true;
                }
            }
            for (long i = 0; i < frames && !S().QuitRequested(); ++i)
                StepFrame(i + 1 == frames);
            pendingFrames_ -= frames;
            if (pendingFrames_ > 0 && !S().QuitRequested())
                return true;
            // The wait is over: a quit during it ends the script, as after any command.
            pendingFrames_ = 0;
            return S().QuitRequested() ? Finish(0) : true;
        }
        pendingFrames_ = 0;
        if (next_ >= commands_.size())
            return Finish(0);
        const ScriptCommand& c = commands_[next_++];
        std::string error;
        bool quit = false;
        bool stepped = false;
        if (!Execute(c, error, quit, stepped)) {
            err_ << "line " << c.line << ": " << error << '\n';
            return Finish(2);
        }
        if (quit || S().QuitRequested())
            return Finish(0);
        if (stepped)
            return true;
    }
}

bool ScriptRunner::Play::Impl::Execute(const ScriptCommand& c, std::string& error, bool& quit,
                                       bool& stepped) {
    Scene& scene = S().GetScene();
    switch (c.kind) {
        case ScriptCommand::Kind::Tap: {
            Node* node = ShownTarget(scene, c.text, error);
            if (node == nullptr)
                return false;
            if (auto* button = node->GetComponent<Button>()) {
                button->Click();
            } else if (auto* sprite = node->GetComponent<SpriteRenderer>();
                       sprite && sprite->Tappable()) {
                sprite->onTap.Raise();
            } else {
                error = "node " + c.text + " has nothing to tap (no button, no tappable sprite)";
                return false;
            }
            StepFrame();
            stepped = true;
            return true;
        }
        case ScriptCommand::Kind::Touch:
            stepped = true;
            return Touch(c, error);
        case ScriptCommand::Kind::Drag:
            stepped = true;
            return Drag(c, error);
        case ScriptCommand::Kind::Wait:
            pendingFrames_ = std::lround(c.seconds / ScriptRunner::kFrameSeconds);
            return true;
        case ScriptCommand::Kind::Frames:
            pendingFrames_ = c.count;
            return true;
        case ScriptCommand::Kind::Key:
            S().GetPlatform().keyboard.Press(c.text);
            StepFrame();
            S().GetPlatform().keyboard.Release(c.text);
            stepped = true;
            return true;
        case ScriptCommand::Kind::Shot:
            return S().Screenshot(c.text, error);
        case ScriptCommand::Kind::Echo:
            out_ << c.text << '\n' << std::flush;
            return true;
        case ScriptCommand::Kind::Restart:
            // As a quit and a new start: saved on the way out, loaded on the way in. The old
            // session goes first, so that no two games hold the data folder at once.
            session_->RequestQuit();
            session_.reset();
            session_ = start_();
            return true;
        case ScriptCommand::Kind::Clock:
            if (clock_ == nullptr) {
                error = "this run has no clock to move";
                return false;
            }
            clock_->Shift(c.clockSeconds);
            return true;
        case ScriptCommand::Kind::Expect:
            return Check(S(), c, error);
        case ScriptCommand::Kind::Quit:
            quit = true;
            return true;
    }
    return true;
}

ScriptRunner::Play::Play(std::unique_ptr<GameSession>& session, const Starter& start,
                         ScriptClock* clock, const std::vector<ScriptCommand>& commands,
                         std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(session, start, clock, commands, out, err)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
ScriptRunner::Play::~Play() = default;

bool ScriptRunner::Play::Step() {
    return impl_->Step();
}

int ScriptRunner::Play::ExitCode() const {
    return impl_->ExitCode();
}

bool ScriptRunner::Parse(std::string_view script, std::vector<ScriptCommand>& out,
                         std::string& error) {
    int number = 0;
    std::size_t pos = 0;
    while (pos <= script.size()) {
        ++number;
        const std::size_t nl = script.find('\n', pos);
        std::string_view line =
            script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
        line = Trim(WithoutComment(line));
        if (line.empty())
            continue;
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view arg =
            space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
        ScriptCommand c;
        c.line = number;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (word == "tap") {
            if (arg.empty())
                return fail("tap needs the path of a node");
            c.kind = ScriptCommand::Kind::Tap;
            c.text = arg;
        } else if (word == "touch") {
            if (arg.empty())
                return fail("touch needs the path of a node");
            c.kind = ScriptCommand::Kind::Touch;
            c.text = arg;
        } else if (word == "drag") {
            // PATH FRACTION
            const std::size_t gap = arg.find_last_of(" \t");
            c.kind = ScriptCommand::Kind::Drag;
            if (gap == std::string_view::npos || !ParseSeconds(arg.substr(gap + 1), c.number) ||
                c.number > 1.0) {
                return fail("drag needs the path of a slider and where to, from 0 to 1");
            }
            c.text = Trim(arg.substr(0, gap));
        } else if (word == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (!ParseSeconds(arg, c.seconds)) {
                return fail("wait needs a number of seconds, not \"" + std::string(arg) + "\"");
            }
        } else if (word == "frames") {
            c.kind = ScriptCommand::Kind::Frames;
            auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), c.count);
            if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size() || c.count < 0 ||
                c.count > 10'000'000) {
                return fail("frames needs a whole number of frames, not \"" + std::string(arg) +
                            "\"");
            }
        } else if (word == "key") {
            if (arg.empty() || arg.find_first_of(" \t") != std::string_view::npos) {
                return fail("key needs one key name");
            }
            c.kind = ScriptCommand::Kind::Key;
            c.text = arg;
        } else if (word == "pad") {
            // A gamepad's button, as the window hears it: "PadA", "PadUp" ...
            if (arg != "A" && arg != "B" && arg != "Up" && arg != "Down" && arg != "Left" &&
                arg != "Right") {
                return fail("pad needs one of A, B, Up, Down, Left, Right");
            }
            c.kind = ScriptCommand::Kind::Key;
            c.text = "Pad" + std::string(arg);
        } else if (word == "shot") {
            if (arg.size() < 5 || arg.substr(arg.size() - 4) != ".png") {
                return fail("shot needs a file name ending in .png");
            }
            c.kind = ScriptCommand::Kind::Shot;
            c.text = arg;
        } else if (word == "echo") {
            c.kind = ScriptCommand::Kind::Echo;
            c.text = arg;
        } else if (word == "quit" || word == "restart") {
            if (!arg.empty())
                return fail(std::string(word) + " takes nothing after it");
            c.kind = word == "quit" ? ScriptCommand::Kind::Quit : ScriptCommand::Kind::Restart;
        } else if (word == "clock") {
            c.kind = ScriptCommand::Kind::Clock;
            if (!ParseClockShift(arg, c.clockSeconds)) {
                return fail(
                    "clock needs a time to move by, such as +90m, +2h, -30s or +1d, not \"" +
                    std::string(arg) + "\"");
            }
        } else if (word == "expect") {
            std::string what;
            if (!ParseExpect(arg, c, what))
                return fail(what);
        } else {
            return fail("unknown command \"" + std::string(word) +
                        "\" (known: tap, drag, wait, frames, key, pad, shot, echo, restart, clock, "
                        "expect, quit)");
        }
        out.push_back(std::move(c));
    }
    return true;
}

int ScriptRunner::Run(std::unique_ptr<GameSession>& session, const Starter& start,
                      ScriptClock* clock, const std::vector<ScriptCommand>& commands,
                      std::ostream& out, std::ostream& err) {
    Play play(session, start, clock, commands, out, err);
    // Step does the work, so the body stays empty. The exit code is read after Step has returned
    // false, when the outcome is settled.
    while (play.Step()) {
    }
    return play.ExitCode();
}

}  // namespace cauldron
