#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Secret.h"
#include "platform/core/Settings.h"
#include "standin/AlarmDesk.h"
#include "standin/AnswerPlan.h"
#include "standin/CommandDesk.h"
#include "standin/DemoFleet.h"
#include "standin/StandinServer.h"

namespace tracker::standin {

// A stand-in of the tracking service for running the program on this machine: the form route
// (GET /gpsAPI.asmx/<method>), the SOAP route (POST of a SOAP 1.1 envelope) and the time
// server (the Date header of any other GET), over the demo fleet. Every signed request must carry
// the `jm` of its subject fields with the same signing salt as the program. Accounts registered
// through it live in memory until it stops. Its answer plan holds back, fails or drops the calls of
// any method. Safe to call from the server's threads.
class TrackerService {
public:
    // `utcOffset`: the service's zone, seconds east of UTC, in which it writes its times.
    // `paymentOutcome`: the status the program's payment kit gives the orders it pays, as the
    // payment platform then tells the service: "9000" pays every pack order registered.
    TrackerService(platform::Secret webKey, std::string serviceNamespace,
                   std::chrono::seconds utcOffset = platform::Settings().seconds("service_utc_offset"),
                   std::string paymentOutcome = platform::Settings().value("payment_kit_outcome"));

    // Every method of the form route and the SOAP route it answers.
    static const std::vector<std::string_view>& methods();

    // Routes every request of the server to answer(), keeps connections open as the service does,
    // and ends the plan's waits when the server stops.
    void serve(StandinServer& server);
    Reply answer(const ReceivedRequest& request);
    AnswerPlan& answers() { return answers_; }

    // What the service holds now, for checks that screens end showing it: a device's fields (none
    // for an unknown serial), the stored fence of a device id, the alarm settings of a device id.
    DeviceFields deviceFields(const std::string& sn) const;
    std::optional<DemoFence> fenceOf(const std::string& tId) const;
    AlarmDesk::Record alarmsOf(const std::string& tId) const;

    // Percent-decoded "name=value" pairs of a query, in order.
    static std::vector<std::pair<std::string, std::string>> queryItems(std::string_view query);

private:
    using Params = std::map<std::string, std::string, std::less<>>;

    struct Account {
        std::string name;
        std::string passwordDigest;
        std::string vid;
        std::string rid;
        std::string permision;
        std::string wxbd;
        std::string parentVid;
    };

    enum class Route { Form, Soap };
    // One call of a method, handled as the answer plan says: at once, or later by the server when
    // the call waits.
    Reply planned(const std::string& method, Route route, std::function<Reply()> handle);
    Reply formRoute(const std::string& method, const Params& params);
    Reply soapRoute(const ReceivedRequest& request);
    Reply soapMethod(const std::string& method, const Params& params);
    Reply userLogin(const Params& params);
    Reply selTerList(const Params& params);
    // The live state of one device; every answer moves a driving device on.
    Reply selTerGZ(const Params& params);
    // The recorded track of a device over a range; "0" before the device was added.
    Reply selReplayB(const Params& params);
    Reply getTerminalB(const Params& params);
    Reply selTer(const Params& params);
    Reply addUser(const std::string& method, const Params& params);
    Reply addinfophone(const Params& params);
    // Binds a stock device to an account; answers the service's add-device result code.
    Reply addter(const Params& params);
    Reply appIsroadAll(const Params& params);
    Reply getTerminalBySnB(const Params& params);
    Reply upChange(const Params& params);
    Reply upTerInfo(const Params& params);
    Reply selChildVip(const Params& params);
    Reply upTerChange(const Params& params);
    Reply wlxmsend(const Params& params);
    Reply selWL(const Params& params);
    Reply upWL(const Params& params);
    // Registers a pack order of one of the owner's devices; a trade number is accepted once. A paid
    // pack adds its messages to the device's SMS balance.
    Reply clientPay(const Params& params);
    // The device with the tag's value; none when no device has it.
    DemoDevice* deviceWith(std::string_view tag, const std::string& value);
    Reply selWXBD(const Params& params);
    // The address of the account's binding code, on the host the request was sent to.
    Reply wxQRCode(const Params& params, const std::string& host);
    static std::string hostOf(const ReceivedRequest& request);
    // The PNG of the binding code of the account named in the path.
    Reply bindingCode(const std::string& path);

    bool signedBy(const Params& params, const std::vector<std::string>& subjectNames) const;
    // The owner's devices whose name or serial holds `search`, in the given order ("tname asc",
    // "addtime desc", ...).
    std::vector<const DeviceFields*> devicesOf(const std::string& vid, const std::string& search,
                                               const std::string& order) const;
    Reply soapAnswer(const std::string& method, const std::string& resultContent) const;

    AnswerPlan answers_{methods()};
    platform::Secret webKey_;
    std::string namespace_;
    std::chrono::seconds utcOffset_;
    const std::string paymentOutcome_;
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    std::vector<DemoDevice> devices_;
    CommandDesk commands_;
    AlarmDesk alarms_;
    std::vector<DemoFence> fences_;
    std::set<std::string> orderIDs_;
    // The time of each moving device's last fix, by serial.
    std::map<std::string, std::time_t, std::less<>> lastFixes_;
    int nextVid_ = 2001;
};

}  // namespace tracker::standin
