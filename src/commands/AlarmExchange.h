#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/AlarmChannels.h"
#include "commands/AlarmSettings.h"
#include "commands/SwitchRecord.h"
#include "platform/core/Observation.h"
#include "platform/ui/Switch.h"
#include "service/form/GpsApiClient.h"
#include "service/ledger/Change.h"
#include "service/records/Car.h"
#include "service/records/GpsEnvelope.h"

namespace tracker {

class DeviceFence;
class DeviceRecord;

// What the alarm settings ask of the screen that shows them.
class AlarmExchangeDelegate {
public:
    virtual ~AlarmExchangeDelegate() = default;
    // The device the settings belong to, as the screen last read it.
    virtual const Car& alarmDevice() const = 0;
    // The record of the overspeed, geofence and area switches.
    virtual SwitchRecord& alarmSwitches() = 0;
    // The device's shared record: its name, with any rename on its way, and its fence, whose alarm
    // the geofence switch shows, with the sequence of its saves.
    virtual std::shared_ptr<DeviceRecord> alarmRecord() = 0;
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
    // The screen draws the limit and the area as their records move.
    void setDelegate(std::weak_ptr<AlarmExchangeDelegate> delegate);
    AlarmSettings& settings() { return settings_; }

    // The reads, each filling its settings from the answer.
    void judgePhoneNum();
    void judgewl();
    void judgeqy();
    void judgeZD();
    // The saves. Each sends the records' values and, refused or failed, puts back what it changed.
    // A save that adds or updates a record sends whether the service holds it; until a read has
    // answered, the save waits under its HUD for the read (asking one where none is on its way),
    // and fails where every read on its way was lost.
    void loadDataWithIscs();
    // Saves the contact typed, texts under two characters as none.
    void loadPhoneandemail(const std::string& tel, const std::string& email);
    // Saves the contact with the fence and then opens the geofence editor.
    void loadPhoneandemail2();
    void judgeButton();
    void loadDataWithIsqy();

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
    // the settings' change on its way; a channel read sent before stays unheard.
    void chooseChannels(bool iot);
    // The overspeed dialog's limit, saved unless refused; the switch goes back when refused.
    void overspeedConfirmed(const std::string& limit);
    void putOverspeedSwitchBack();
    // The contact dialog's contact, saved unless refused.
    void contactConfirmed(const std::string& phone, const std::string& email);

private:
    using Answer = std::function<void(AlarmExchange&, AlarmExchangeDelegate&, const GpsEnvelope&)>;
    using Failure = std::function<void(AlarmExchange&, AlarmExchangeDelegate&)>;
    using ReadAnswer = void (AlarmExchange::*)(AlarmExchangeDelegate&, RecordTicket, const GpsEnvelope&);
    // Sends a method signed by `subject`; answers reach a living screen only. `ended`, where given,
    // runs after the answer or failure, screen or not.
    void request(const std::string& method, GpsApiClient::Params params, const std::string& subject, Answer onAnswer,
                 Failure onFailure, std::function<void()> ended = {});
    // The reads by the device's number, each answer with the point it was asked at; `told` is the
    // record whose existence the read's answer tells, if any (a lost read tells nothing).
    using Existence = ExistenceRecord AlarmSettings::*;
    void read(const std::string& method, ReadAnswer onAnswer, Existence told = nullptr);
    // A save signed by the device's id, with the device's numbers and name; `taken` runs on "1",
    // `failed` on any other answer or a transport failure, each with the point the save went out
    // at. It waits for the answer of any rename of the device on its way, and sends the name the
    // service holds then.
    using Outcome = std::function<void(AlarmExchange&, AlarmExchangeDelegate&, RecordTicket)>;
    void save(const std::string& method, GpsApiClient::Params params, Outcome taken, Outcome failed);
    void send(const std::string& method, GpsApiClient::Params params, const Outcome& taken, const Outcome& failed);
    // The user's change a save of `method` of `device` is: the current one, or one of its own.
    static std::shared_ptr<Change> change(const Car& device, const std::string& method);
    // The parameter of a save that says whether the service holds the record it adds or updates,
    // and the read that tells.
    struct StoredFlag {
        const char* name;
        Existence record;
        void (AlarmExchange::*ask)();
    };
    // A save that sends `flag` as the service is known to hold the record, once it is known; taken,
    // the record is held.
    void saveStored(const StoredFlag& flag, const std::string& method, GpsApiClient::Params params, Outcome taken,
                    Outcome failed);
    // The save, once whether the service holds the record is known (none: the read failed).
    void saveKnown(const StoredFlag& flag, const std::string& method, const GpsApiClient::Params& params,
                   Outcome taken, Outcome failed, std::optional<bool> held);
    static GpsApiClient::Params deviceParams(const Car& car);

    void overspeedRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer);
    void geofenceRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer);
    void areaRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer);
    void channelRead(AlarmExchangeDelegate& screen, RecordTicket asked, const GpsEnvelope& answer);
    // Sends the contact; once the service has it, the settings keep it.
    void saveContact(const AlarmContact& contact, bool thenGeofenceEditor);
    // Whether the exchange, and the screen it belongs to, still live to tell an outcome.
    static bool tellsItsScreen(const std::weak_ptr<AlarmExchange>& exchange);
    static void fenceAlarmSaved(DeviceFence& fence, RecordTicket sent, bool on, const GpsEnvelope& answer,
                                const std::weak_ptr<AlarmExchange>& exchange);
    static std::string flag(bool on) { return on ? "1" : "0"; }

    std::weak_ptr<AlarmExchangeDelegate> delegate_;
    AlarmSettings settings_;
    std::vector<platform::Observation> watches_;
};

}  // namespace tracker
