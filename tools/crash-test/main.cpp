// The crash test: the real game, headless, on a scenario that buys, lays, brews, takes and sells
// again and again, killed with SIGKILL at random instants. After each kill the game is started
// again on what it left: the files must decode, hold a state the game passes through between
// two player actions (never coins without the action's ingredient, never a sold potion still
// owned, never an ingredient gone from both the satchel and the plates), leave nothing behind
// that trips the start, and read the same after one more start.
//
// The states the game passes through come from one uninterrupted run of the same scenario in
// this process, read off the disk after every line of it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "StateOnDisk.h"
#include "app/GameSession.h"
#include "app/ScriptClock.h"
#include "app/ScriptRunner.h"
#include "platform/CommitJournal.h"
#include "platform/SystemDateTimeSource.h"
#include "platform/headless/HeadlessBackend.h"

extern char** environ;

namespace cauldron::crash {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Settings {
    fs::path game;
    fs::path script;
    fs::path work;
    int kills = 50;
    int jobs = 2;
    std::uint32_t seed = 1;
};

// The scenario played in this process one line at a time, with the state on disk taken after
// each: the states between two player actions, and nothing in between.
bool ReferenceStates(const Settings& s, std::set<std::string>& states, std::string& error) {
    const fs::path folder = s.work / "reference";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ifstream in(s.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ScriptCommand> commands;
    if (!in || !ScriptRunner::Parse(text.str(), commands, error)) {
        error = s.script.string() + ": " + (error.empty() ? "cannot read it" : error);
        return false;
    }
    const auto take = [&] {
        std::string problem;
        if (auto state = StateOnDisk::Read(folder, problem))
            states.insert(*state);
    };
    SessionOptions so;
    so.dataFolder = folder;
    so.contentFolder = fs::path(CAULDRON_SOURCE_DIR) / "data";
    so.assetsFolder = fs::path(CAULDRON_SOURCE_DIR) / "assets";
    so.seed = s.seed;
    so.skipTutorial = true;
    SystemDateTimeSource machine;
    ScriptClock clock(machine, true);
    so.dates = &clock;
    HeadlessBackend backend;
    const ScriptRunner::Starter start = [&] { return std::make_unique<GameSession>(backend, so); };
    std::ostringstream out;
    std::ostringstream err;
    {
        std::unique_ptr<GameSession> session = start();
        take();
        for (const ScriptCommand& c : commands) {
            if (ScriptRunner::Run(session, start, &clock, {c}, out, err) != 0) {
                error = "the scenario does not play: " + err.str();
                return false;
            }
            if (session->QuitRequested())
                break;
            take();
        }
    }
    take();
    return true;
}

// Starts the game; its output goes nowhere. The process id, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The scenario buys from the shop at once, which the guided tour of a first launch keeps shut.
std::vector<std::string> Play(const Settings& s, const fs::path& folder) {
    return {s.game.string(),   "--headless", "--seed",        std::to_string(s.seed), "--script",
            s.script.string(), "--data-dir", folder.string(), "--skip-tutorial"};
}

// A start with nothing to play: it shows one frame and quits, as a player opening and closing
// the game would.
bool Restart(const Settings& s, const fs::path& folder, std::string& problem) {
    const pid_t pid = Spawn({s.game.string(), "--headless", "--data-dir", folder.string()});
    if (pid < 0) {
        problem = "cannot start " + s.game.string();
        return false;
    }
    const int status = Wait(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "the next start failed (status " + std::to_string(status) + ")";
        return false;
    }
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // The lock file stays, and the journal, marked finished for the next commit.
        bool emptyJournal = false;
        if (name == "commit.journal") {
            std::ifstream in(e.path(), std::ios::binary);
            std::string head(16, '\0');
            in.read(head.data(), 16);
            head.resize(static_cast<std::size_t>(in.gcount()));
            emptyJournal = !CommitJournal::HoldsACommit(head);
        }
        if (name != "prefs.json" && name != "save.gamesave" && name != "cauldron.json" &&
            name != "workshop.lock" && !emptyJournal) {
            problem = "left behind after a start: " + name;
            return false;
        }
    }
    return true;
}

struct Tally {
    std::mutex lock;
    int rounds = 0;
    int cutOff = 0;
    int torn = 0;
    int faults = 0;
};

void Round(const Settings& s, const std::set<std::string>& states, double runSeconds,
           std::mt19937& random, int round, Tally& tally) {
    const fs::path folder = s.work / ("round-" + std::to_string(round));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t pid = Spawn(Play(s, folder));
    std::uniform_real_distribution<double> instant(0.0, runSeconds);
    const double at = instant(random);
    std::this_thread::sleep_for(std::chrono::duration<double>(at));
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    const bool cut = WIFSIGNALED(status);

    std::string problem;
    std::string torn;
    std::optional<std::string> first;
    std::optional<std::string> second;
    if (Restart(s, folder, problem) && (first = StateOnDisk::Read(folder, problem))) {
        if (!states.contains(*first)) {
            torn = *first;
        } else if (Restart(s, folder, problem) && (second = StateOnDisk::Read(folder, problem)) &&
                   *second != *first) {
            problem = "a second start changed it from\n    " + *first + "\n  to\n    " + *second;
        }
    }
    std::lock_guard<std::mutex> hold(tally.lock);
    ++tally.rounds;
    tally.cutOff += cut ? 1 : 0;
    if (!torn.empty()) {
        ++tally.torn;
        std::cout << "round " << round << " (killed at " << at << " s): torn state\n    " << torn
                  << "\n";
    } else if (!problem.empty()) {
        ++tally.faults;
        std::cout << "round " << round << " (killed at " << at << " s): " << problem << "\n";
    } else {
        fs::remove_all(folder);
    }
}

int Run(const Settings& s) {
    fs::create_directories(s.work);
    std::set<std::string> states;
    std::string error;
    if (!ReferenceStates(s, states, error)) {
        std::cerr << "crash test: " << error << "\n";
        return 2;
    }
    // The state of a game that was killed before it wrote anything, as its next start leaves it.
    const fs::path fresh = s.work / "fresh";
    fs::remove_all(fresh);
    fs::create_directories(fresh);
    if (!Restart(s, fresh, error)) {
        std::cerr << "crash test: " << error << "\n";
        return 2;
    }
    if (auto state = StateOnDisk::Read(fresh, error))
        states.insert(*state);
    fs::remove_all(fresh);

    // One uninterrupted run sets the span that the kills fall in, and must end in a known state.
    const fs::path whole = s.work / "whole";
    fs::remove_all(whole);
    fs::create_directories(whole);
    const auto begun = Clock::now();
    const int status = Wait(Spawn(Play(s, whole)));
    const double runSeconds = std::chrono::duration<double>(Clock::now() - begun).count();
    std::optional<std::string> end;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !(end = StateOnDisk::Read(whole, error)) || !states.contains(*end)) {
        std::cerr << "crash test: the uninterrupted run of " << s.game << " does not end in a "
                  << "state of this process's run (" << (end ? *end : error) << ")\n";
        return 2;
    }
    fs::remove_all(whole);
    std::cout << "crash test: " << states.size() << " states between actions, a whole run takes "
              << runSeconds << " s; " << s.kills << " kills on " << s.jobs << " jobs\n";

    Tally tally;
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < s.jobs; ++j) {
        workers.emplace_back([&, j] {
            std::mt19937 random(s.seed * 7919u + static_cast<std::uint32_t>(j));
            for (int round; (round = next++) < s.kills;)
                Round(s, states, runSeconds, random, round, tally);
        });
    }
    for (std::thread& w : workers)
        w.join();
    std::cout << "crash test: " << tally.rounds << " kills, " << tally.cutOff
              << " cut off mid-run, " << tally.torn << " torn, " << tally.faults
              << " other faults\n";
    return tally.torn == 0 && tally.faults == 0 ? 0 : 1;
}

}  // namespace
}  // namespace cauldron::crash

int main(int argc, char** argv) {
    cauldron::crash::Settings s;
    CLI::App app{"Kills the game at random instants and checks what it left on disk"};
    app.add_option("--game", s.game, "the game binary")->required();
    s.script = std::filesystem::path(CAULDRON_SOURCE_DIR) / "tools/crash-test/cycle.script";
    app.add_option("--script", s.script, "the scenario to play");
    s.work = std::filesystem::temp_directory_path() / "cauldron-crash-test";
    app.add_option("--work", s.work, "where the runs' data folders go");
    app.add_option("--kills", s.kills, "how many runs to kill")->check(CLI::PositiveNumber);
    app.add_option("--jobs", s.jobs, "runs at a time")->check(CLI::PositiveNumber);
    app.add_option("--seed", s.seed, "the game's seed and the kill instants'");
    CLI11_PARSE(app, argc, argv);
    s.game = std::filesystem::absolute(s.game);
    return cauldron::crash::Run(s);
}
