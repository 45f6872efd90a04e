#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "service/soap/ASIServiceArgs.h"
#include "service/clients/ASIServiceHTTPRequest.h"
#include "service/clients/ASIServiceResult.h"
#include "service/form/GpsApiClient.h"
#include "util/SystemUtil.h"
#include "service/soap/XmlParseHelper.h"
#include "StandinServiceFixture.h"
#include "support/HostZone.h"

namespace tracker::testing {
namespace {

// The stand-in's answers as the program's own routes send and read them.
class StandinServiceRoutesTest : public StandinServiceFixture {
protected:
    // Pairs the HTTP status with the parsed result; the result stays default-constructed whenever
    // the request did not succeed, so a test can check the status alone on refused calls.
    struct SoapOutcome {
        long status = 0;
        SoapResult result;
    };

    // The SOAP call sequence: `jm` of the named subject parameters goes last.
    SoapOutcome soap(const std::string& method, SoapParams params, const std::vector<std::string>& subject) {
        // Each name in `subject` must appear in `params`; its value is collected in the order of
        // `subject`, not of `params`. For example, selTer with subject {"search", "vip_id"} signs
        // {"", "1001"}.
        std::vector<std::string> fields;
        for (const auto& name : subject) {
            auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
            fields.push_back(it->second);
        }
        // Appended after the caller's parameters, so a caller that already supplied its own `jm`
        // sends two of them.
        params.emplace_back("jm", GpsApiClient::jmWithFields(fields));
        auto args = std::make_shared<ASIServiceArgs>();
        args->setMethodName(method);
        args->setSoapParams(params);
        auto request = ASIServiceHTTPRequest::requestWithArgs(args);
        bool done = false;
        // Both the success and the failure callback end the wait, so a refused call returns
        // promptly with its status instead of timing out.
        request->success([&] { done = true; }, [&] { done = true; });
        // A time-out is recorded as a failure, but the method still returns an outcome built from
        // whatever the request holds.
        EXPECT_TRUE(runUntil([&] { return done; }));
        // Read even on failure: the refused-signature tests rely on a 500 status here with no
        // parsed result.
        SoapOutcome outcome{request->responseStatusCode(), {}};
        auto result = request->ServiceResult();
        if (result->success()) {
            // The filtered XML must be installed as the parser's data source before
            // `soapMessageResultXml` can pick the method's result element.
            result->xmlParse().setDataSource(result->filterXml());
            outcome.result = result->xmlParse().soapMessageResultXml(method);
        }
        return outcome;
    }

    // Both callbacks fill `answer`; a network error yields an empty envelope, so `result()` on it
    // does not carry any of the service's codes.
    GpsEnvelope form(const std::string& method, GpsApiClient::Params params) {
        std::optional<GpsEnvelope> answer;
        GpsApiClient::requestMethod(
            method, std::move(params), [&](GpsEnvelope e) { answer = std::move(e); },
            [&](platform::net::Error) { answer = GpsEnvelope(); });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }));
        // Falls back to an empty envelope if the loop gave up before either callback ran.
        return answer.value_or(GpsEnvelope());
    }

    GpsEnvelope list(const std::string& vid, const std::string& count, const std::string& page,
                     const std::string& order, const std::string& search) {
        // Only `vid` is signed; count, page, order and search travel unsigned, so changing them
        // needs no new `jm`.
        return form("selTerList", {{"vid", vid},
                                   {"count", count},
                                   {"page", page},
                                   {"order", order},
                                   {"search", search},
                                   {"jm", GpsApiClient::jmWithFields({vid})}});
    }

    static std::vector<std::string> names(const GpsEnvelope& envelope) {
        std::vector<std::string> out;
        // Missing names read as "?" so the list keeps one entry per item and positions still match
        // the envelope.
        for (const auto& item : envelope.items()) out.push_back(item.text("tname").value_or("?"));
        return out;
    }
    static std::vector<std::string> names(const SoapResult& result) {
        std::vector<std::string> out;
        // Any other kind of result gives an empty list, which is what the no-match checks compare
        // against.
        if (const auto* cars = std::get_if<CarList>(&result)) {
            for (const auto& car : *cars) out.push_back(car->get(Car::tName).value_or("?"));
        }
        return out;
    }

    GpsEnvelope login(const std::string& name, const std::string& password) {
        // The password is sent as its MD5 digest, matching how registration stores it below, and
        // the domain is fixed at "d".
        return form("userLogin", {{"username", name}, {"password", SystemUtil::md5(password)}, {"domain", "d"}});
    }
};

TEST_F(StandinServiceRoutesTest, TheDeviceListIsPagedOrderedAndSearched) {
    // Page numbers start at 0: with count 20, page 0 holds all eight devices of account 1001.
    const auto all = list("1001", "20", "0", "tname asc", "");
    ASSERT_EQ(all.result(), "1");
    auto sorted = names(all);
    ASSERT_EQ(sorted.size(), 8u);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(all.items()[0].text("totalcount"), "8");
    EXPECT_EQ(all.items()[0].text("vip_id"), "1001");

    const auto secondPage = list("1001", "3", "1", "tname asc", "");
    // Count 3, page 1 skips the first three names, so it must equal positions 3 to 5 of the full
    // sorted list.
    EXPECT_EQ(names(secondPage), (std::vector<std::string>(sorted.begin() + 3, sorted.begin() + 6)));
    // Page 3 of size 3 would start at position 9, beyond the eight devices, so the service answers
    // "0" rather than an empty page.
    EXPECT_EQ(list("1001", "3", "3", "tname asc", "").result(), "0") << "past the last page";

    const auto newest = list("1001", "1", "0", "addtime desc", "");
    EXPECT_EQ(names(newest), std::vector<std::string>{"摩托车"});
    // The search is a substring match on the name: only the names containing the search text come
    // back, still in name order.
    EXPECT_EQ(names(list("1001", "20", "0", "tname asc", "电动车")), (std::vector<std::string>{"绿源电动车", "雅迪电动车"}));
    EXPECT_EQ(list("9999", "20", "0", "tname asc", "").result(), "0");
}

TEST_F(StandinServiceRoutesTest, ASignatureMadeWithAnotherSaltIsRefusedOnBothRoutes) {
    platform::installSettings(settingsFor("another-salt-0000000"));
    EXPECT_EQ(list("1001", "20", "0", "tname asc", "").result(), "-1");
    const auto terminals =
        soap("selTer", {{"search", ""}, {"vip_id", "1001"}}, {"search", "vip_id"});
    EXPECT_EQ(terminals.status, 500);
}

TEST_F(StandinServiceRoutesTest, SoapListsReadAsTheParserExpects) {
    const auto byTime = soap("getTerminalB",
                             {{"VipID", "1001"}, {"pageSize", "100"}, {"currentPage", "0"}, {"order", "addtime desc"},
                              {"search", ""}},
                             {"VipID", "pageSize", "currentPage", "order", "search"});
    ASSERT_EQ(byTime.status, 200);
    const auto* cars = std::get_if<CarList>(&byTime.result);
    ASSERT_TRUE(cars);
    ASSERT_EQ(cars->size(), 8u);
    // Newest first: this is the same device that `list` with "addtime desc" puts first.
    EXPECT_EQ(cars->front()->get(Car::tName), "摩托车");
    EXPECT_EQ(cars->front()->get(Car::carstate), "离线");
    EXPECT_EQ(cars->front()->get(Car::XMtime), "1");
    EXPECT_EQ(cars->front()->get(Car::addr), "广东省深圳市南山区科技园");

    // Matches on a part of the name, so one search text finds exactly one device of account 1001.
    const auto found = soap("selTer", {{"search", "宝马"}, {"vip_id", "1001"}}, {"search", "vip_id"});
    EXPECT_EQ(names(found.result), std::vector<std::string>{"宝马X5"});
    const auto none = soap("selTer", {{"search", "nothing like it"}, {"vip_id", "1001"}}, {"search", "vip_id"});
    EXPECT_TRUE(names(none.result).empty());
}

TEST_F(StandinServiceRoutesTest, RegistrationCreatesAnAccountThatCanLogIn) {
    const std::vector<std::string> subject = {"username", "password", "email", "tel", "domain", "ip"};
    const SoapParams newcomer = {{"username", "newcomer"}, {"password", SystemUtil::md5("secret1")},
                                 {"email", ""}, {"tel", "13900000000"}, {"domain", "d"}, {"ip", "10.0.0.2"}};
    // Before registration the name is unknown and login answers "0"; this also shows that no
    // earlier test created it.
    EXPECT_EQ(login("newcomer", "secret1").result(), "0");
    EXPECT_EQ(std::get<std::string>(soap("AddUser", newcomer, subject).result), "True");
    // Sending the identical registration again is refused, so the service keeps names unique.
    EXPECT_EQ(std::get<std::string>(soap("AddUser", newcomer, subject).result), "False") << "the name is taken";

    const auto answer = login("newcomer", "secret1");
    ASSERT_EQ(answer.result(), "1");
    // The new account's id is read from the login answer and reused for the list and as the parent
    // of the child account.
    const auto vid = answer.items().at(0).text("vid").value_or("");
    EXPECT_EQ(list(vid, "20", "0", "tname asc", "").result(), "0") << "a new account has no devices";

    auto child = newcomer;
    // Index 0 is "username" because `newcomer` lists it first; the child gets its own name and the
    // same password.
    child[0].second = "child";
    child.emplace_back("parent", vid);
    auto childSubject = subject;
    // `parent` is added to the signed fields too, so the dealer registration signs seven values.
    childSubject.push_back("parent");
    EXPECT_EQ(std::get<std::string>(soap("AddUserDL", child, childSubject).result), "True");
    // Accounts made through AddUserDL log in with role "2", unlike the demo owner's "1".
    EXPECT_EQ(login("child", "secret1").items().at(0).text("rid"), "2");

    // Account id "0" is accepted here, so a note can be filed for someone who has no account id
    // yet.
    const auto note = soap("addinfophone", {{"vip_id", "0"}, {"contents", "apple新用户注册:newcomer"}},
                           {"vip_id", "contents"});
    EXPECT_EQ(std::get<std::string>(note.result), "1");
}

TEST_F(StandinServiceRoutesTest, TheDemoLoginsAnswerTheirRoles) {
    const auto demo = login("demo", "demo123");
    ASSERT_EQ(demo.result(), "1");
    EXPECT_EQ(demo.items().at(0).text("rid"), "1");
    const auto ebike = login("ebike", "ebike123");
    ASSERT_EQ(ebike.result(), "1");
    EXPECT_EQ(ebike.items().at(0).text("rid"), "9");
    EXPECT_EQ(ebike.items().at(0).text("wxbd"), "1");
    const auto solo = login("solo", "secret2");
    ASSERT_EQ(solo.result(), "1");
    EXPECT_EQ(solo.items().at(0).text("rid"), "1");
    EXPECT_EQ(names(list(solo.items().at(0).text("vid").value_or(""), "20", "0", "tname asc", "")),
              std::vector<std::string>{"粤B12345"});
}

TEST_F(StandinServiceRoutesTest, TheLiveStateMovesADrivingDeviceOnAndKnowsEachSerial) {
    const auto live = [&](const std::string& sn) {
        return form("selTerGZ", {{"sn", sn}, {"jm", GpsApiClient::jmWithFields({sn})}});
    };
    // Both calls use the same serial, so the second answer describes the move since the first.
    const auto first = live("868120003000001");
    ASSERT_EQ(first.result(), "1");
    ASSERT_EQ(first.items().size(), 1u);
    const auto second = live("868120003000001");
    ASSERT_EQ(second.items().size(), 1u);
    const auto& before = first.items()[0];
    const auto& after = second.items()[0];
    for (const char* tag : {"oldlat", "oldlon", "jzstate", "nowtime"}) {
        EXPECT_TRUE(after.text(tag).has_value()) << tag;
    }
    // The second answer's `oldlat` carries the first answer's `lat`, so the service remembers the
    // last reported position per device.
    EXPECT_EQ(after.text("oldlat"), before.text("lat"));
    // A driving device moves north between calls: its latitude strictly grows.
    EXPECT_GT(std::stod(after.text("lat").value_or("0")), std::stod(before.text("lat").value_or("0")));
    EXPECT_NE(after.text("gpstime"), "2015/06/01 08:00:00") << "a driving device reports a fresh fix";
    // Asked twice within a second, it still reports two fixes, the later one later.
    EXPECT_GT(after.text("gpstime").value_or(""), before.text("gpstime").value_or("~"));

    // A standing device answers the same latitude twice, unlike the driving one above.
    const auto standing = live("868120001000002");
    const auto standingAgain = live("868120001000002");
    EXPECT_EQ(standingAgain.items().at(0).text("lat"), standing.items().at(0).text("lat"));
    EXPECT_NE(standing.items().at(0).text("lat"), first.items()[0].text("lat")) << "each device has its own place";

    // An unknown serial answers "0" rather than an error status.
    EXPECT_EQ(live("000").result(), "0");
    EXPECT_EQ(soap("AppIsroad_all", {{"sn", "868120003000001"}}, {"sn"}).status, 200);
}

// The service writes its times in its own zone, as the program reads them, not in the machine's:
// on a UTC machine a fix made now reads eight hours on.
TEST_F(StandinServiceRoutesTest, LiveTimesAreWrittenInTheServicesZoneWhateverTheMachines) {
    // `utc` stays alive for the whole test, so the comparisons below run with the machine's zone
    // set to UTC.
    const HostZone utc("UTC");
    const auto serviceNow = [] {
        // Shifts the epoch eight hours and formats it with `gmtime_r`, so the text never depends
        // on the machine's zone. For example, 00:00:05 UTC reads as 08:00:05.
        const std::time_t shifted = std::time(nullptr) + 8 * 3600;
        std::tm parts{};
        gmtime_r(&shifted, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &parts);
        return std::string(text);
    };
    // The request is bracketed by two readings, so any time it writes must fall between them, both
    // ends included.
    const std::string before = serviceNow();
    const auto live = form("selTerGZ", {{"sn", "868120003000001"}, {"jm", GpsApiClient::jmWithFields({"868120003000001"})}});
    const std::string after = serviceNow();
    ASSERT_EQ(live.items().size(), 1u);
    for (const char* tag : {"gpstime", "nowtime"}) {
        SCOPED_TRACE(tag);
        const std::string written = live.items()[0].text(tag).value_or("");
        // Plain string comparison is enough because both sides use the same zero-padded format.
        EXPECT_GE(written, before);
        EXPECT_LE(written, after);
    }
}

TEST_F(StandinServiceRoutesTest, DeviceRecordEditAndTransfer) {
    // Yields null when the answer is not a single device, so the `ASSERT_TRUE` below catches a
    // wrong kind of result.
    const auto record = [&](const std::string& sn) {
        const auto outcome = soap("getTerminalBySnB", {{"sn", sn}}, {"sn"});
        const auto* car = std::get_if<std::shared_ptr<Car>>(&outcome.result);
        return car ? *car : nullptr;
    };
    auto bike = record("868120001000005");
    ASSERT_TRUE(bike);
    EXPECT_EQ(bike->get(Car::sim), "10648000000005");
    EXPECT_EQ(bike->get(Car::monthMS), "2016/5/20");
    EXPECT_EQ(bike->get(Car::simmsg), "25");
    EXPECT_EQ(soap("getTerminalBySnB", {{"sn", "868120001000005"}, {"jm", "0"}}, {}).status, 500);
    EXPECT_EQ(soap("upChange", {{"sn", "868120001000005"}}, {"sn"}).status, 200);

    // Only `t_id` is signed; the name, SIM and remark are free to change without a new signature.
    const auto save = [&](const std::string& tid, const std::string& name, const std::string& remark) {
        return form("upTerInfo", {{"t_id", tid},
                                  {"tname", name},
                                  {"sim", "13900000000"},
                                  {"simpwd", ""},
                                  {"bz", remark},
                                  {"jm", GpsApiClient::jmWithFields({tid})}})
            .result();
    };
    // Saving the name of another device of the same owner is refused with "3", and nothing is
    // saved.
    EXPECT_EQ(save("5", "奥迪A6", "x"), "3") << "another device of the owner has the name";
    // An ampersand in the remark survives the form encoding; the reread below shows it stored as
    // `chepai`.
    EXPECT_EQ(save("5", "雅迪二号", "a & b"), "1");
    // Reread after the save, so the checks see what the service stored rather than what was sent.
    bike = record("868120001000005");
    EXPECT_EQ(bike->get(Car::tName), "雅迪二号");
    EXPECT_EQ(bike->get(Car::sim), "13900000000");
    EXPECT_EQ(bike->get(Car::chepai), "a & b");

    const auto subAccounts = soap("selChildVip", {{"vip_id", "1001"}}, {"vip_id"});
    std::vector<std::string> vips;
    // Sub-accounts come back as `MoveDeviceList` entries; a missing name reads as "?" to keep the
    // count.
    for (const auto& vip : std::get<MoveDeviceList>(subAccounts.result)) vips.push_back(vip->accoutName.value_or("?"));
    // The owner itself comes first, followed by its two sub-accounts.
    EXPECT_EQ(vips, (std::vector<std::string>{"demo", "demo_shop", "demo_fleet"}));
    // Always moves device 5, which the earlier `record` and `save` calls addressed.
    const auto move = [&](const std::string& vip) {
        return std::get<std::string>(soap("upTerChange", {{"vip_id", vip}, {"t_id", "5"}}, {"vip_id", "t_id"}).result);
    };
    // Account 1002 is not in the list above, so the move is refused and ownership is unchanged.
    EXPECT_EQ(move("1002"), "0") << "not a sub-account of the owner";
    EXPECT_EQ(move("1003"), "1");
    // After the move, the device's `parent` names the receiving sub-account.
    EXPECT_EQ(record("868120001000005")->get(Car::parent), "demo_shop");
    // The second move is refused because device 5 now belongs to the sub-account, not to 1001.
    EXPECT_EQ(move("1004"), "0") << "now owned by the sub-account";
}

TEST_F(StandinServiceRoutesTest, TheWakeUpTextIsTakenWhenSigned) {
    // Only the number is signed; the text itself is sent unsigned.
    const auto sent = soap("wlxmsend", {{"Mobile", "10648000000005"}, {"Content", "【QZT】SLEEP,0#"}}, {"Mobile"});
    EXPECT_EQ(std::get<std::string>(sent.result), "0");
}

TEST_F(StandinServiceRoutesTest, FencesAreReadAndStoredOnlyWithNumbers) {
    // Signed over the serial only, although the service also receives `t_id`.
    const auto read = [&](const std::string& sn, const std::string& tId) {
        return form("selWL", {{"sn", sn}, {"t_id", tId}, {"jm", GpsApiClient::jmWithFields({sn})}});
    };
    // Always writes device 3's fence; only latitude and radius vary, to test number checks one
    // field at a time.
    const auto store = [&](const std::string& lat, const std::string& rad) {
        return form("upWL", {{"t_id", "3"}, {"lat", lat}, {"lon", "113.9"}, {"rad", rad}, {"aco", "1"},
                             {"jm", GpsApiClient::jmWithFields({"3"})}})
            .result();
    };
    const auto stored = read("868120001000002", "2");
    ASSERT_EQ(stored.result(), "1");
    // The stored fence of device 2 reads back its centre as `oldlat`, alongside its radius.
    EXPECT_EQ(stored.items().front().text("oldlat"), "22.5401");
    EXPECT_EQ(stored.items().front().text("rad"), "1000");
    // Device 3 starts with no fence, which the stores below depend on.
    EXPECT_EQ(read("868120001000003", "3").result(), "0");

    // A radius with a trailing letter is refused, and so is a latitude that is a word.
    EXPECT_EQ(store("22.5", "80a"), "0");
    EXPECT_EQ(store("north", "800"), "0");
    // The refused stores left nothing behind: device 3 still has no fence.
    EXPECT_EQ(read("868120001000003", "3").result(), "0");
    EXPECT_EQ(store("22.5", "800"), "1");
    const auto now = read("868120001000003", "3");
    ASSERT_EQ(now.result(), "1");
    EXPECT_EQ(now.items().front().text("rad"), "800");
    // The accepted fence comes back with the exact text it was stored with.
    EXPECT_EQ(now.items().front().text("lat"), "22.5");
}

TEST_F(StandinServiceRoutesTest, PackOrdersAreRegisteredOnceForTheOwnersDevicesAtAPackPrice) {
    const auto pay = [&](const std::string& vip, const std::string& sn, const std::string& order,
                         const std::string& price) {
        // Only the account id is signed; the serial, order id and price ride unsigned and are
        // checked by the service itself.
        return form("clientPay", {{"vip_id", vip},
                                  {"sn", sn},
                                  {"order_id", order},
                                  {"buyername", "demo"},
                                  {"type", "3"},
                                  {"price", price},
                                  {"years", "1"},
                                  {"sim", "13800000000"},
                                  {"bz", "苹果"},
                                  {"jm", GpsApiClient::jmWithFields({vip})}})
            .result();
    };
    EXPECT_EQ(pay("1001", "868120001000001", "20160512180000000001", "10"), "1");
    // The same trade number paid a second time is refused, even for the same device and price.
    EXPECT_EQ(pay("1001", "868120001000001", "20160512180000000001", "10"), "0") << "a used trade number";
    // Account 1003 does not own this device, so the payment is refused.
    EXPECT_EQ(pay("1003", "868120001000002", "20160512180000000002", "10"), "0") << "a foreign device";
    // A price of 3 is not a pack's price; 10 and 20 are accepted.
    EXPECT_EQ(pay("1001", "868120001000002", "20160512180000000003", "3"), "0") << "no pack's price";
    EXPECT_EQ(pay("1001", "868120001000002", "20160512180000000004", "20"), "1");
}

// A paid pack adds its messages to the device's SMS balance, once for its trade number; an order
// the payment kit does not pay adds none.
TEST_F(StandinServiceRoutesTest, APaidPackAddsItsMessagesToTheBalance) {
    // Calls `answer` on the service object directly, with no network, then reads `simmsg` from the
    // device's fields; "(none)" shows the field is missing.
    const auto balanceAfter = [&](standin::TrackerService& service, const std::string& order, const std::string& price) {
        const std::string query = "vip_id=1001&sn=868120001000005&order_id=" + order + "&price=" + price +
                                  "&jm=" + GpsApiClient::jmWithFields({"1001"});
        service.answer({"GET", "/gpsAPI.asmx/clientPay", query, {}, ""});
        for (const auto& [tag, value] : service.deviceFields("868120001000005")) {
            if (tag == "simmsg") return value;
        }
        return std::string("(none)");
    };
    // The fixture's `service` is shared by these four calls, so each balance builds on the one
    // before: a price of 10 takes 25 to 125.
    EXPECT_EQ(balanceAfter(service, "20160512180000000001", "10"), "125") << "25 and a pack of 100";
    EXPECT_EQ(balanceAfter(service, "20160512180000000001", "10"), "125") << "a used trade number";
    EXPECT_EQ(balanceAfter(service, "20160512180000000002", "3"), "125") << "no pack's price";
    // A price of 1 adds 10 messages, so 125 becomes 135.
    EXPECT_EQ(balanceAfter(service, "20160512180000000003", "1"), "135");
    for (const char* outcome : {"6001", "8000", "4000"}) {
        // Each outcome gets a new service that starts from 25 messages and shares no state with
        // the fixture's `service`; the last constructor argument is that outcome, and none of the
        // three adds messages.
        standin::TrackerService unpaid(platform::Secret(kWebKey), "http://tempuri.org/", std::chrono::hours(8), outcome);
        EXPECT_EQ(balanceAfter(unpaid, "20160512180000000004", "20"), "25") << outcome;
    }
}

TEST_F(StandinServiceRoutesTest, StockDevicesAreBoundOnceUnderAFreeName) {
    const auto add = [&](const std::string& sn, const std::string& vip, const std::string& name) {
        // All three values are signed, in the order sn, vip_id, tname.
        const auto outcome = soap("addter", {{"sn", sn}, {"vip_id", vip}, {"tname", name}}, {"sn", "vip_id", "tname"});
        const auto* code = std::get_if<std::string>(&outcome.result);
        // Answers "none" when the reply is not a code, so a wrong kind of answer fails every check
        // below.
        return code ? *code : std::string("none");
    };
    EXPECT_EQ(add("86812000900000x", "1001", "新车"), "7") << "not digits";
    EXPECT_EQ(add("868120009000001\r", "1001", "新车"), "7") << "a carriage return arrives as it was signed";
    // The refused names leave the device unbound, so the later calls can still bind it.
    EXPECT_EQ(add("868120009000001", "1001", "新 车"), "1") << "a space is a special symbol";
    EXPECT_EQ(add("868120009000001", "1001", "新车！"), "1") << "so is full-width punctuation";
    EXPECT_EQ(add("868120001000001", "1001", "新车"), "5") << "bound already";
    EXPECT_EQ(add("868120099999999", "1001", "新车"), "6") << "not made for this service";
    // The name is already used by another device of account 1001, so it answers "4".
    EXPECT_EQ(add("868120009000001", "1001", "奥迪A6"), "4") << "the account's name";
    EXPECT_EQ(add("868120009000001", "9999", "新车"), "3") << "no such account";
    // "2" is the one successful bind; the same serial offered to account 1005 right after answers
    // "5".
    EXPECT_EQ(add("868120009000001", "1001", "新车"), "2");
    EXPECT_EQ(add("868120009000001", "1005", "新车"), "5");
    const auto listed = soap("selTer", {{"search", "新车"}, {"vip_id", "1001"}}, {"search", "vip_id"});
    // Exactly one device has the new name, so the bind happened once despite the repeated
    // attempts.
    EXPECT_EQ(names(listed.result), (std::vector<std::string>{"新车"}));
    // The contents include XML-special characters; a 200 status shows the request still reaches
    // the service well formed.
    const auto note = soap("addinfophone", {{"vip_id", "1001"}, {"contents", "apple用户1001添加终端名:新车,sn:<&>"}},
                           {"vip_id", "contents"});
    EXPECT_EQ(note.status, 200);
}

TEST_F(StandinServiceRoutesTest, TheHistoryAnswersATrackInsideTheRangeAfterTheDeviceWasAdded) {
    // Signed over the serial only; the two ends of the range travel unsigned.
    const auto replay = [&](const std::string& sn, const std::string& start, const std::string& end) {
        return form("selReplayB",
                    {{"sn", sn}, {"timestart", start}, {"timeend", end}, {"jm", GpsApiClient::jmWithFields({sn})}});
    };
    const auto plain = replay("868120001000001", "2015/03/03 08:00:00", "2015/03/03 08:00:59");
    ASSERT_EQ(plain.result(), "1");
    ASSERT_GE(plain.items().size(), 3u);
    std::vector<std::string> types;
    for (const auto& item : plain.items()) {
        const std::string time = item.text("gpstime").value_or("");
        // Every fix must fall inside the asked range, both ends included; the fixed-width format
        // lets text comparison stand in for time.
        EXPECT_TRUE(time >= "2015/03/03 08:00:00" && time <= "2015/03/03 08:00:59") << time;
        types.push_back(item.text("type").value_or(""));
    }
    EXPECT_NE(std::find(types.begin(), types.end(), "实时基站"), types.end());
    EXPECT_EQ(std::count(types.begin(), types.end(), "潜伏GPS"), 0);
    // Replaying the same range again ends on the same latitude, so the history is repeatable,
    // unlike the live state.
    const auto again = replay("868120001000001", "2015/03/03 08:00:00", "2015/03/03 08:00:59");
    EXPECT_EQ(again.items().back().text("lat"), plain.items().back().text("lat"));

    // Device 6 is expected to answer a lurk track for this day.
    const auto lurking = replay("868120001000006", "2015/05/01 00:00:00", "2015/05/01 23:59:59");
    ASSERT_EQ(lurking.result(), "1");
    ASSERT_FALSE(lurking.items().empty());
    // The lurk replay draws no end marker for such a track: it must end on a lurk fix.
    EXPECT_EQ(lurking.items().back().text("type"), "潜伏GPS");

    // Answers "0" when there is no track, here a day for device 3 ahead of any fix it reports.
    EXPECT_EQ(replay("868120001000003", "2015/03/01 00:00:00", "2015/03/01 23:59:59").result(), "0");
    // A start time not in "YYYY/MM/DD HH:MM:SS" form is answered with "500" in the envelope.
    EXPECT_EQ(replay("868120001000001", "2015-03-03", "2015/03/03 23:59:59").result(), "500");
    // The `jm` is computed over a different serial from the one sent, so the signature check fails
    // with "-1".
    EXPECT_EQ(form("selReplayB", {{"sn", "868120001000001"},
                                  {"timestart", "2015/03/03 00:00:00"},
                                  {"timeend", "2015/03/03 23:59:59"},
                                  {"jm", GpsApiClient::jmWithFields({"868120001000002"})}})
                  .result(),
              "-1");
}

}  // namespace
}  // namespace tracker::testing
