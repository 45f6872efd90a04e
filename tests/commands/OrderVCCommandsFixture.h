#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "OrderVCFixture.h"
#include "commands/ThreeDayAlert.h"
#include "platform/core/MemoryKeychain.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CustomDialog.h"
#include "service/form/GpsApiClient.h"
#include "shared/StoredLogin.h"

namespace tracker::testing_commands {

constexpr const char* kPassword = "s3cret";

// An awake GT02D whose rows carry every command switch: vibration (shown and on), power-cut
// alarm, remote cut, power-saving sleep, owner number and listen mode. The signed-in account's
// password is kPassword.
class OrderVCCommandsFixture : public OrderVCFixture {
protected:
    static constexpr const char* kEveryRow = "3932180";

    OrderVCCommandsFixture() {
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::installKeychain(std::make_shared<platform::MemoryKeychain>());
        StoredLogin::save("demo", kPassword);
    }

    static CarFields awake(CarFields more = {}) {
        CarFields fields = {{Car::model, "GT02D"},        {Car::carstate, "静止"}, {Car::ctrl, kEveryRow},
                            {Car::stat, "4194304"},        {Car::comm, "13900000000"}};
        for (auto& field : more) {
            auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field.first; });
            if (same != fields.end()) {
                same->second = field.second;
            } else {
                fields.push_back(field);
            }
        }
        return fields;
    }
    // Opens the device's screen with the cells of every row built and its reads answered; the
    // channel read finds `checked` ("APP,WX"), none where empty.
    void openAll(CarFields fields, const std::string& checked = "") {
        open(std::move(fields));
        if (!checked.empty()) answer("selCheckedZD", "1", "<item><checked>" + checked + "</checked></item>");
        settleReads();
        auto table = screen->tableView();
        for (int section = 0; section < 2; ++section) {
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                table->scrollToRowAtIndexPath({section, row});
                table->layoutIfNeeded();
            }
        }
    }
    void tapSetting(const std::string& title) {
        const auto& titles = screen->setupArr();
        const auto it = std::find(titles.begin(), titles.end(), title);
        ASSERT_NE(it, titles.end()) << title;
        screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, static_cast<int>(it - titles.begin())});
    }
    static std::shared_ptr<platform::ui::CustomDialog> dialog() {
        const auto dialogs = platform::ui::CustomDialog::visibleDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    static std::shared_ptr<platform::ui::AlertView> alert() {
        const auto alerts = platform::ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
    static void toggle(const std::shared_ptr<platform::ui::Switch>& control) {
        ASSERT_TRUE(control);
        control->userToggle();
    }
    // Picks a text on the shown list picker and presses its done button.
    void pick(const std::string& text) {
        auto picker = screen->pickview();
        ASSERT_TRUE(picker && picker->superview());
        for (int row = 0; row < picker->numberOfRowsInComponent(0); ++row) {
            if (picker->titleForRow(row, 0) == text) picker->userSelectRow(row, 0);
        }
        picker->done();
    }
    bool vibrationRowShown() const {
        const auto& titles = screen->setupArr();
        return std::find(titles.begin(), titles.end(), "震动报警") != titles.end();
    }
};

}  // namespace tracker::testing_commands
