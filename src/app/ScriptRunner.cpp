#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "app/GameSession.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace cauldron {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseSeconds(std::string_view text, double& out) {
    // No floating-point from_chars on every toolchain we build for: read it by hand.
    if (text.empty())
        return false;
    double value = 0.0;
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
    if (!digits || value > 1e6)
        return false;
    out = value;
    return true;
}

}  // namespace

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
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = Trim(line);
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
        } else if (word == "shot") {
            if (arg.size() < 5 || arg.substr(arg.size() - 4) != ".png") {
                return fail("shot needs a file name ending in .png");
            }
            c.kind = ScriptCommand::Kind::Shot;
            c.text = arg;
        } else if (word == "echo") {
            c.kind = ScriptCommand::Kind::Echo;
            c.text = arg;
        } else if (word == "quit") {
            if (!arg.empty())
                return fail("quit takes nothing after it");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + std::string(word) +
                        "\" (known: tap, wait, frames, key, shot, echo, quit)");
        }
        out.push_back(std::move(c));
    }
    return true;
}

void ScriptRunner::Step(GameSession& session) {
    const bool realTime = session.GetBackend().RealTime();
    session.Frame(kFrameSeconds, realTime);
    session.GetBackend().EndFrame(kFrameSeconds);
}

bool ScriptRunner::Execute(GameSession& session, const ScriptCommand& c, std::ostream& out,
                           std::string& error, bool& quit) {
    Scene& scene = session.GetScene();
    switch (c.kind) {
        case ScriptCommand::Kind::Tap: {
            Node* node = scene.Find(c.text);
            if (node == nullptr) {
                error = "no node at " + c.text;
                return false;
            }
            if (!node->ActiveInHierarchy()) {
                error = "node " + c.text + " is hidden";
                return false;
            }
            if (auto* button = node->GetComponent<Button>()) {
                button->Click();
            } else if (auto* sprite = node->GetComponent<SpriteRenderer>();
                       sprite && sprite->Tappable()) {
                sprite->onTap.Raise();
            } else {
                error = "node " + c.text + " has nothing to tap (no button, no tappable sprite)";
                return false;
            }
            Step(session);
            return true;
        }
        case ScriptCommand::Kind::Wait: {
            const long frames = std::lround(c.seconds / kFrameSeconds);
            for (long i = 0; i < frames && !session.QuitRequested(); ++i)
                Step(session);
            return true;
        }
        case ScriptCommand::Kind::Frames:
            for (int i = 0; i < c.count && !session.QuitRequested(); ++i)
                Step(session);
            return true;
        case ScriptCommand::Kind::Key:
            session.GetPlatform().keyboard.Press(c.text);
            Step(session);
            session.GetPlatform().keyboard.Release(c.text);
            return true;
        case ScriptCommand::Kind::Shot:
            return session.Screenshot(c.text, error);
        case ScriptCommand::Kind::Echo:
            out << c.text << '\n' << std::flush;
            return true;
        case ScriptCommand::Kind::Quit:
            quit = true;
            return true;
    }
    return true;
}

int ScriptRunner::Run(GameSession& session, const std::vector<ScriptCommand>& commands,
                      std::ostream& out, std::ostream& err) {
    for (const ScriptCommand& c : commands) {
        std::string error;
        bool quit = false;
        if (!Execute(session, c, out, error, quit)) {
            err << "line " << c.line << ": " << error << '\n';
            return 2;
        }
        if (quit || session.QuitRequested())
            return 0;
    }
    return 0;
}

}  // namespace cauldron
