#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../accounts/CarFields.h"
#include "commands/OrderVC.h"
#include "platform/core/Settings.h"
#include "platform/ui/CustomDialog.h"
#include "platform/ui/Banner.h"
#include "platform/ui/NavigationController.h"
#include "support/KeyWindowFixture.h"
#include "support/ScriptedHttp.h"
#include "shared/SharedRecords.h"
#include "util/AppHelper.h"

namespace tracker::testing_commands {

constexpr const char* kWebKey = "0123456789abcdefghij";
constexpr const char* kSn = "868120001000003";

// The command screen pushed over a root screen with the scripted transport on the manual clock.
// Requests wait until a test answers them.
class OrderVCFixture : public support::KeyWindowFixture {
protected:
    OrderVCFixture() {
        http = support::ScriptedHttp::install();
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8080");
        values.set("web_key", kWebKey);
        platform::installSettings(std::move(values));
        window->setRootViewController(nav);
    }
    ~OrderVCFixture() override {
        loseEverything();
        AppHelper::removeHUD();
        platform::installSettings(platform::Settings());
    }

    // Every request still on its way fails, and so does what their failures send (a store's second
    // try).
    void loseEverything() {
        loop->runUntilIdle();
        while (http->answerPending("", support::Answer::failing(platform::net::FailureKind::ConnectFailed))) {
            loop->runUntilIdle();
        }
    }
    void open(CarFields fields) {
        fields.emplace_back(Car::sn, kSn);
        fields.emplace_back(Car::vip_id, "1001");
        screen->setCar(std::make_shared<Car>(carWith(fields)));
        screen->setWxbd("0");
        nav->pushViewController(screen, false);
        loop->runUntilIdle();
        screen->tableView()->layoutIfNeeded();
    }
    // Leaves the screen for a new one of the next case, in a new session: what the former one left
    // waiting goes nowhere, and nothing it took of the device carries over.
    void replaceScreen() {
        for (const auto& dialog : platform::ui::CustomDialog::visibleDialogs()) dialog->close();
        screen = std::make_shared<OrderVC>();
        nav->popToRootViewControllerAnimated(false);
        loop->runUntilIdle();
        loseEverything();
        http->clearRequests();
        AppHelper::removeHUD();
        SharedRecords::reset();
    }
    // Scrolls every row into view once, so that each row's views exist.
    void buildEveryRow() {
        auto table = screen->tableView();
        for (int section = 0; section < 2; ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                table->scrollToRowAtIndexPath({section, row});
                table->layoutIfNeeded();
            }
        }
    }
    // Answers the oldest waiting request to `method` and runs what it causes.
    bool answer(const std::string& method, const std::string& result, const std::string& items = "") {
        const bool waiting = http->answerPending(
            "/" + method + "?", {200, "text/xml", "<GPS><result>" + result + "</result>" + items + "</GPS>"});
        loop->runUntilIdle();
        return waiting;
    }
    // Answers the oldest waiting request to `method` with `result`, or, where `result` is empty,
    // lets it time out as a request lost on the way.
    bool answerOrLose(const std::string& method, const std::string& result) {
        if (!result.empty()) return answer(method, result);
        const bool waiting = http->answerPending("/" + method + "?",
                                                 support::Answer::failing(platform::net::FailureKind::TimedOut));
        loop->runUntilIdle();
        return waiting;
    }
    // Answers or loses a store as answerOrLose does, and its second try the same.
    bool answerOrLoseBothTries(const std::string& store, const std::string& result) {
        return answerOrLose(store, result) && answerOrLose(store, result);
    }
    // Answers the alarm settings reads of the opening: nothing stored yet.
    void settleReads() {
        for (const char* method : {"selCheckedZD", "selCS", "selWL", "selQY"}) answer(method, "0");
    }
    // Taps the checkbox of channel `tag` in the open alarm mode dialog; false where it has none.
    bool tickChannel(int tag) {
        for (const auto& row : screen->dialogs().channelRows()) {
            if (row.button->tag() != tag) continue;
            row.button->sendActions(platform::ui::ControlEvent::TouchUpInside);
            return true;
        }
        return false;
    }
    static std::shared_ptr<platform::ui::CustomDialog> topDialog() {
        const auto dialogs = platform::ui::CustomDialog::visibleDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // Selects the row titled `title` in section 0 (settings) or 1 (commands).
    void tapRow(int section, const std::string& title) {
        const auto& titles = section == 0 ? screen->setupArr() : screen->orderArr();
        const auto at = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(at, titles.end()) << title;
        screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(),
                                                 {section, static_cast<int>(at - titles.begin())});
    }
    std::size_t sent(const std::string& method) const { return http->requestsTo("/" + method + "?").size(); }
    std::string query(const std::string& method) const { return http->requestsTo("/" + method + "?").back().query; }
    static std::optional<std::string> bannerText() {
        auto banner = platform::ui::Banner::current();
        return banner ? std::optional(banner->text()) : std::nullopt;
    }
    static bool hudShown() { return AppHelper::hud() && AppHelper::hud()->isShown(); }
    void restart() { screen->btnClickde(OrderVC::kRestartButtonTag); }

    std::shared_ptr<support::ScriptedHttp> http;
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> nav =
        std::make_shared<platform::ui::NavigationController>(root);
    std::shared_ptr<OrderVC> screen = std::make_shared<OrderVC>();
};

}  // namespace tracker::testing_commands
