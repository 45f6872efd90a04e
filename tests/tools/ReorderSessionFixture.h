#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "StandinAppFixture.h"
#include "accounts/HomeVC.h"
#include "platform/ui/GifHud.h"
#include "platform/ui/Hud.h"
#include "shell/ConsoleShell.h"
#include "standin/RequestJitter.h"

namespace tracker::testing {

// The seeds a reorder session runs under: TRACKER_REORDER_SEEDS ("1-200", "3,17,40" or both
// mixed, e.g. "1-50,77"), else the few that CI runs (`ci`: fewer, for a session whose order
// matters less than its outcome).
inline std::vector<std::uint64_t> reorderSeeds(std::string_view ci = "3,7,8,38") {
    std::vector<std::uint64_t> seeds;
    const char* given = std::getenv("TRACKER_REORDER_SEEDS");
    std::string_view text = given && *given ? given : ci;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string part(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto dash = part.find('-');
        const std::uint64_t first = std::strtoull(part.c_str(), nullptr, 10);
        const std::uint64_t last = dash == std::string::npos ? first : std::strtoull(part.c_str() + dash + 1, nullptr, 10);
        for (std::uint64_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
    }
    return seeds;
}

// A user's session at the console against the stand-in service whose every call waits a random
// while (its jitter, fixed by the test's seed), so that requests in flight together change the
// service's state in any order. Commands run without letting answers in between: a request
// stays in flight until a `wait` (or `settle`) lets every answer come, or `until` lets some.
// The session then reopens its screens and checks them against what the stand-in holds, and the
// user's last choice. Every watched parameter of every request is checked too: it carries the
// user's choice or what the service held, never a value left over from before a newer choice.
class ReorderSession : public StandinAppFixture, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    static constexpr std::chrono::milliseconds kJitter{400};

    ReorderSession() : StandinAppFixture(std::make_shared<platform::ManualClock>()) {
        service.answers().jitter(standin::RequestJitter(kJitter, GetParam()));
    }
    void TearDown() override {
        checkWatchedRequests();
        if (HasFailure()) std::cout << "The requests as the stand-in received them:\n" << requestLog();
    }

    // Runs a console command and what it sets going without waiting for answers.
    void command(const std::string& line) {
        if (stuck_) return;
        const std::size_t from = transcript.str().size();
        shell.execute(line);
        loop->runUntilIdle();
        // The shell's words for a command it could not carry out.
        static const std::regex refusal(
            "^(no (view named|row|button|alert is shown|picker shown|back button|table|window)|no \"|unknown)|"
            "cannot (be (tapped|pressed|moved|reached)|type into)|takes a |is no slider|goes from ",
            std::regex::multiline);
        const std::string said = transcript.str().substr(from);
        if (!std::regex_search(said, refusal)) return;
        stuck_ = true;
        ADD_FAILURE() << "the session could not go on:\n" << transcript.str();
    }
    // Lets every answer in flight come, then the seconds pass on the manual clock.
    void wait(double seconds) {
        command("wait " + std::to_string(seconds));
        settle();
    }
    // Lets every answer in flight come and what they start run to its end.
    void settle() {
        manualShellWait()(platform::Duration::zero());
        closeWindow();
    }
    // Moves the manual clock on, firing what falls due, with the answers in flight left in flight.
    void tick(double seconds) {
        loop->advance(std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(seconds)));
        loop->runUntilIdle();
    }
    // Lets answers come as the jitter sends them until `done` holds, and no further.
    void until(const std::function<bool()>& done, const std::string& what) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        loop->runUntilIdle();
        while (!done()) {
            if (stuck_) return;
            if (std::chrono::steady_clock::now() >= end) {
                stuck_ = true;
                ADD_FAILURE() << "never came: " << what << "\n" << transcript.str();
                return;
            }
            loop->waitForPost(std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
            loop->runUntilIdle();
        }
    }
    // The screen as the shell shows it.
    std::string shown() {
        const std::size_t from = transcript.str().size();
        command("show");
        return transcript.str().substr(from);
    }
    void expectShown(const std::string& text, const std::string& because) {
        if (stuck_) return;  // told already
        const std::string screen = shown();
        EXPECT_NE(screen.find(text), std::string::npos) << because << "\nlooked for: " << text << "\n" << screen;
    }
    void logIn(const std::string& name = "demo", const std::string& password = "demo123") {
        command("type 请输入账号 " + name);
        command("type 请输入密码 " + password);
        command("tap 登录45.png");
        wait(2);
    }

    // While it lasts the stand-in answers at once: the oracle's tour, which begins once the session
    // settled, reads what the service holds and needs no reordering.
    class Calm {
    public:
        explicit Calm(ReorderSession& session) : session_(session) {
            session_.service.answers().jitter(standin::RequestJitter(std::chrono::milliseconds::zero(), 0));
        }
        ~Calm() { session_.service.answers().jitter(standin::RequestJitter(kJitter, session_.GetParam())); }
        Calm(const Calm&) = delete;
        Calm& operator=(const Calm&) = delete;

    private:
        ReorderSession& session_;
    };

    // Lets answers come until no loading overlay or HUD covers the screen, as a user waits to
    // touch it.
    void untilUncovered() {
        until(
            [] {
                const auto gif = platform::ui::GifHud::current();
                return (!gif || !gif->hasOverlay()) && platform::ui::Hud::visible().empty();
            },
            "the loading overlay to go");
    }
    // A command could not be carried out: the session has told why and goes no further.
    bool stuck() const { return stuck_; }
    // Presses the bar's left item until the device list shows, whatever answers are on their way.
    void leaveForTheList() {
        for (int step = 0; step < 5 && !std::dynamic_pointer_cast<HomeVC>(top()); ++step) {
            untilUncovered();
            command("back");
        }
    }

    // How a device's screens open from its list row.
    enum class Opens { TabContainer, TrackingScreen };
    // The oracle's tour, once the session settled: every screen that shows the device, reached
    // from the list as a user reaches it (its row, a search for it, and the screens its row
    // opens), must show it under `name`, the name the service holds. It ends on the device's
    // command screen (the tab container's settings tab).
    void expectEveryScreenShows(const std::string& name, Opens opens) {
        const Calm calm(*this);
        leaveForTheList();
        wait(1);
        const std::string row = "| " + name + " |";
        expectShown(row, "the list row shows the device as the service holds it");
        command("type 请输入终端名 " + name);
        command("tap #1100");
        wait(1);
        expectShown(row, "the search result shows the device as the service holds it");
        leaveForTheList();
        wait(1);
        command("row " + name);
        wait(2);
        if (opens == Opens::TrackingScreen) {
            expectShown("label: " + name, "the tracking screen's callout shows the held name");
            command("tap @orderButton");
            wait(2);
            return;
        }
        command("tap #111");
        wait(1);
        command("tap 取  消");
        expectShown("label: " + name, "the history tab shows the held name");
        command("tap #113");
        wait(1);
        expectShown("设备名称： | " + name, "the device tab shows the held name");
        command("tap 编辑");
        wait(1);
        expectShown("设备名称： | " + name, "the edit screen starts from the held name");
        command("back");
        untilUncovered();
        command("tap #112");
        wait(1);
    }
    // Neither the list nor a search shows a device the account no longer holds.
    void expectNoListShows(const std::string& name) {
        const Calm calm(*this);
        leaveForTheList();
        wait(1);
        const std::string row = "| " + name + " |";
        std::string screen = shown();
        EXPECT_EQ(screen.find(row), std::string::npos) << "the list no longer shows it\n" << screen;
        command("type 请输入终端名 " + name);
        command("tap #1100");
        wait(1);
        screen = shown();
        EXPECT_EQ(screen.find(row), std::string::npos) << "a search no longer finds it\n" << screen;
        if (screen.find("未找到该设备") != std::string::npos) command("alert 确定");
        leaveForTheList();
    }

    // A parameter that requests of `methods` send, whose value the service holds as `held` says.
    struct Watch {
        std::string name;
        std::vector<std::string> methods;
        std::string parameter;
        std::function<std::string()> held;
        std::optional<std::string> latestChoice;
        // Per window of the session (from one settling to the next), the values a request may carry.
        std::map<std::size_t, std::set<std::string>> allowed;
    };
    std::shared_ptr<Watch> watch(std::string name, std::vector<std::string> methods, std::string parameter,
                                 std::function<std::string()> held) {
        auto w = std::make_shared<Watch>(Watch{std::move(name), std::move(methods), std::move(parameter),
                                               std::move(held), std::nullopt, {}});
        w->allowed[window()].insert(w->held());
        watches_.push_back(w);
        return w;
    }
    // The user's choice of a watched value, made by the command that comes next.
    void choose(const std::shared_ptr<Watch>& w, const std::string& value) {
        w->latestChoice = value;
        w->allowed[window()].insert(value);
    }

    std::istringstream input;
    std::ostringstream transcript;
    shell::ConsoleShell shell{input, transcript,
                              {.echo = true, .wait = [this](platform::Duration step) {
                                   // A command's own run leaves answers in flight; a wait lets them come.
                                   if (step > platform::Duration::zero()) manualShellWait()(step);
                               }}};

private:
    std::size_t window() const { return windowStarts_.size(); }
    // A window ends where the session has settled: what the service holds now may be sent later,
    // and so may the user's latest choice; nothing older. (What a request of the window itself
    // made the service hold is no excuse for it.)
    void closeWindow() {
        const std::size_t next = window() + 1;
        windowStarts_.push_back(server.requestCount());
        for (const auto& w : watches_) {
            w->allowed[next].insert(w->held());
            if (w->latestChoice) w->allowed[next].insert(*w->latestChoice);
        }
    }

    static std::optional<std::string> parameterOf(const standin::ReceivedRequest& request, const std::string& name) {
        if (request.method == "GET") {
            for (const auto& [key, value] : standin::TrackerService::queryItems(request.query)) {
                if (key == name) return value;
            }
            return std::nullopt;
        }
        const auto start = request.body.find("<" + name + ">");
        if (start == std::string::npos) return std::nullopt;
        const auto from = start + name.size() + 2;
        return request.body.substr(from, request.body.find("</" + name + ">", from) - from);
    }
    static std::string methodOf(const standin::ReceivedRequest& request) {
        constexpr std::string_view kForm = "/gpsAPI.asmx/";
        if (request.method == "GET") return request.path.starts_with(kForm) ? request.path.substr(kForm.size()) : "";
        const auto body = request.body.find("Body>");
        if (body == std::string::npos) return "";
        const auto start = request.body.find('<', body) + 1;
        return request.body.substr(start, request.body.find_first_of(" />", start) - start);
    }

    // Each request's method and form parameters (SOAP ones by method only), one a line.
    std::string requestLog() const {
        std::string log;
        for (const auto& request : server.requests()) {
            const std::string method = methodOf(request);
            if (method.empty()) continue;
            log += "  " + method;
            if (request.method == "GET") {
                for (const auto& [key, value] : standin::TrackerService::queryItems(request.query)) {
                    if (key != "jm") log += " " + key + "=" + value;
                }
            }
            log += "\n";
        }
        return log;
    }

    void checkWatchedRequests() const {
        const auto requests = server.requests();
        std::map<std::string, std::size_t> calls;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const std::string method = methodOf(requests[i]);
            const std::size_t call = ++calls[method];
            const std::size_t in = static_cast<std::size_t>(
                std::upper_bound(windowStarts_.begin(), windowStarts_.end(), i) - windowStarts_.begin());
            for (const auto& w : watches_) {
                if (std::find(w->methods.begin(), w->methods.end(), method) == w->methods.end()) continue;
                const auto allowed = w->allowed.find(in);
                if (allowed == w->allowed.end()) continue;  // sent before the value was watched
                const auto value = parameterOf(requests[i], w->parameter);
                if (!value || allowed->second.contains(*value)) continue;
                std::string may;
                for (const auto& v : allowed->second) may += " \"" + v + "\"";
                ADD_FAILURE() << w->name << ": " << method << " call " << call << " sent " << w->parameter << "=\""
                              << *value << "\", which the user had not chosen last nor the service held; it may send"
                              << may << "\n"
                              << transcript.str();
            }
        }
    }

    std::vector<std::shared_ptr<Watch>> watches_;
    // A command could not be carried out: the rest of the session tells nothing.
    bool stuck_ = false;
    // The first request of each window after the first.
    std::vector<std::size_t> windowStarts_;
};

// Names a session's test by its seed, e.g. "seed7".
inline std::string seedName(const ::testing::TestParamInfo<std::uint64_t>& info) {
    return "seed" + std::to_string(info.param);
}

}  // namespace tracker::testing
