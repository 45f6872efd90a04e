#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "commands/AlarmChannels.h"
#include "commands/AlarmSettings.h"
#include "commands/SwitchRecord.h"
#include "platform/ui/Switch.h"
#include "service/form/GpsApiClient.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

// What the alarm settings ask of the screen that shows them.
class AlarmExchangeDelegate {
public:
    virtual ~AlarmExchangeDelegate() = default;
    // The device the settings belong to, as the screen last read it.
    virtual const Car& alarmDevice() const = 0;
    // The record of the overspeed, geofence and area switches.
    virtual SwitchRecord& alarmSwitches() = 0;
    virtual void showSpeed(const std::string& limit) = 0;
    virtual void showArea(const std::string& text) = 0;
    virtual void showChannels(const std::string& text) = 0;
    // Whether the user is ticking channels in an open alarm mode dialog.
    virtual bool choosingChannels() const = 0;
    virtual void openOverspeedDialog() = 0;
    virtual void openRegionPicker() = 0;
    virtual void openGeofenceEditor() = 0;
    // A save that the service refused or that did not reach it.
    virtual void saveFailed() = 0;
};

// The alarm settings of one device read from and saved to the service: overspeed limit and
// contact, geofence, area and vibration channels. Keeps the settings as last read or saved and
// tells its screen what to draw and which switch to put back.
class AlarmExchange : public std::enable_shared_from_this<AlarmExchange> {
public:
    void setDelegate(std::weak_ptr<AlarmExchangeDelegate> delegate) { delegate_ = std::move(delegate); }
    AlarmSettings& settings() { return settings_; }

    // The reads, each filling its settings from the answer.
    void judgePhoneNum();
    void judgewl();
    void judgeqy();
    void judgeZD();
    // The saves.
    void loadDataWithIscs(const std::string& iscs, const std::string& aco, const std::string& spe);
    // Saves the contact typed, texts under two characters as none.
    void loadPhoneandemail(const std::string& tel, const std::string& email);
    // Saves the contact with the fence and then opens the geofence editor.
    void loadPhoneandemail2();
    void judgeButton();
    void loadDataWithIsqy(const std::string& isqy, const std::string& aco, const std::string& type,
                          const std::string& name);

    // The value-changed actions of the overspeed, geofence and area switches.
    void switchAction5(platform::ui::Switch& sender);
    void switchAction6(platform::ui::Switch& sender);
    void switchAction7(platform::ui::Switch& sender);
    // The region picker's answers: the area chosen (empty names where none), or no choice.
    void areaChoice(const std::string& province, const std::string& city, const std::string& district);
    void regionPickerCancelled();
    // The geofence row: the editor, once a contact is known and saved with the fence.
    void openGeofence();

    // The channels ticked in a confirmed alarm mode dialog (`iot` the dialog of an IoT card) become
    // the settings; a channel read sent before stays unheard.
    void chooseChannels(bool iot);
    // The overspeed dialog's limit, saved unless refused; the switch goes back when refused.
    void overspeedConfirmed(const std::string& limit);
    void putOverspeedSwitchBack();
    // The contact dialog's contact, saved unless refused.
    void contactConfirmed(const std::string& phone, const std::string& email);

private:
    using Answer = std::function<void(AlarmExchange&, AlarmExchangeDelegate&, const GpsEnvelope&)>;
    using Failure = std::function<void(AlarmExchange&, AlarmExchangeDelegate&)>;
    // Sends a method signed by `subject`; answers reach a living screen only.
    void request(const std::string& method, GpsApiClient::Params params, const std::string& subject, Answer onAnswer,
                 Failure onFailure);
    // The reads by the device's number, and its fields a save names the device by.
    void read(const std::string& method, void (AlarmExchange::*onAnswer)(AlarmExchangeDelegate&, const GpsEnvelope&));
    GpsApiClient::Params deviceParams(const Car& car) const;

    void overspeedRead(AlarmExchangeDelegate& screen, const GpsEnvelope& answer);
    void geofenceRead(AlarmExchangeDelegate& screen, const GpsEnvelope& answer);
    void areaRead(AlarmExchangeDelegate& screen, const GpsEnvelope& answer);
    // `read` numbers the channel read; one sent before the user last chose channels is stale.
    void channelRead(AlarmExchangeDelegate& screen, unsigned read, const GpsEnvelope& answer);
    void setSpeed(AlarmExchangeDelegate& screen, const std::string& limit);
    // Sends the contact; once the service has it, the settings keep it.
    void saveContact(const std::string& tel, const std::string& email, bool thenGeofenceEditor);
    void fenceAlarmSaved(AlarmExchangeDelegate& screen, const GpsEnvelope& answer);
    // A failed or called-off change of an alarm switch: the switch goes back, and its flag with it.
    void putAlarmSwitchBack(AlarmExchangeDelegate& screen, CommandSwitch which, std::string& flag);

    std::weak_ptr<AlarmExchangeDelegate> delegate_;
    AlarmSettings settings_;
    unsigned channelReadsSent_ = 0, channelReadsBeforeChoice_ = 0;
};

}  // namespace tracker
