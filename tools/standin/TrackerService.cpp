/*
 * Imitates the tracker web service behind a StandinServer once serve() hooks it in. answer() sends
 * GETs under /gpsAPI.asmx/ to the form route (GPS XML), every POST to the SOAP route, GETs under
 * /wxbd/ to QR-code images, and any other GET to a bare reply carrying a Date header. Calls of
 * listed methods pass through planned(), where the answer plan in answers_ may hold them back or
 * replace their answer with a code. Accounts, devices, fences, alarms and order ids are shared
 * state guarded by mutex_ and changed by the handlers, so later calls see earlier changes. Every
 * method handler here except userLogin first checks the jm signature through signedBy.
 */
#include "standin/TrackerService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/core/PercentDecoding.h"
#include "platform/crypto/Digest.h"
#include "platform/xml/XmlDocument.h"
#include "standin/BindingCode.h"
#include "standin/DeviceNames.h"
#include "standin/ReplayTrack.h"
#include "service/soap/SoapText.h"

namespace tracker::standin {

namespace {

// Form calls are GETs on this path followed by the method name: /gpsAPI.asmx/selTerGZ calls
// selTerGZ, with parameters from the query.
constexpr std::string_view kFormPrefix = "/gpsAPI.asmx/";
// Where the binding page serves an account's QR code: /wxbd/<vip_id>.png.
constexpr std::string_view kCodePrefix = "/wxbd/";
// No account id is longer; a longer one is refused before a code is drawn for it on the loop.
constexpr std::size_t kMostVipIdDigits = 20;
// The payment kit's status of a paid order.
constexpr std::string_view kPaid = "9000";
// A request whose `jm` does not match: the service's refusal code.
constexpr const char* kBadSignature = "-1";
// The longest parameter taken: whatever the service stores stays within the budget.
constexpr std::size_t kMostParameterBytes = 4096;
// Accounts registered beside the demo ones, and pack orders remembered, for the service's life.
constexpr std::size_t kMostRegistrations = 1000;
// Once orderIDs_ holds this many, every further clientPay answers 0, whatever its order id.
constexpr std::size_t kMostOrders = 10000;

// The methods each route serves; a call of a method on the other route is not one of its calls.
const std::vector<std::string_view>& soapMethods() {
    // Built once on first use and returned by reference; a SOAP call of a method not listed here
    // bypasses the answer plan and goes straight to soapMethod.
    static const std::vector<std::string_view> names = {
        "getTerminalB", "selTer", "AddUser", "AddUserDL", "addinfophone", "addter", "AppIsroad_all",
        "getTerminalBySnB", "upChange", "selChildVip", "upTerChange", "wlxmsend"};
    return names;
}

const std::vector<std::string_view>& formMethods() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all = {"userLogin", "selTerList", "selTerGZ", "selReplayB", "upTerInfo",
                                             "clientPay", "selWL", "upWL", "selWXBD", "wxQRCode"};
        // The command and alarm desks' methods join the form list, so they too pass through the
        // plan before reaching formRoute's fallback to the desks.
        for (const auto& desk : {CommandDesk::methods(), AlarmDesk::methods()}) all.insert(all.end(), desk.begin(), desk.end());
        return all;
    }();
    return names;
}

// The entries [first, last) of a page of `size` entries, the `page`th counting from 0, of `total`;
// empty past the end, however large the numbers.
std::pair<std::size_t, std::size_t> pageOf(std::size_t total, std::size_t page, std::size_t size) {
    // Testing page against total / size before multiplying keeps page * size from overflowing.
    // With total 45 and size 20, page 2 gives [40, 45), and page 3 gives [45, 45) because 3 is
    // past 45 / 20 = 2; a size of 0 gives an empty range at the end.
    const std::size_t first = size == 0 || page > total / size ? total : std::min(total, page * size);
    return {first, first + std::min(size, total - first)};
}

// Whether every parameter is short enough to keep and, as the program sends only such text, is
// text XML can carry: what the service stores it answers again in its lists.
bool acceptable(const std::map<std::string, std::string, std::less<>>& params) {
    // An empty parameter map passes; one failing value refuses the whole call.
    return std::all_of(params.begin(), params.end(), [](const auto& param) {
        return param.second.size() <= kMostParameterBytes && SoapText::carries(param.second);
    });
}

// Apostrophes pass unchanged; the result lands only in element text or in a double-quoted
// attribute.
std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string element(std::string_view name, std::string_view text) {
    return "<" + std::string(name) + ">" + escapeXml(text) + "</" + std::string(name) + ">";
}

// Falls back when the parameter is missing or its whole value is not a non-negative decimal that
// fits: page=2x, page=-1 and an empty page all give the fallback.
std::size_t number(const std::map<std::string, std::string, std::less<>>& params, std::string_view name,
                   std::size_t fallback) {
    auto it = params.find(name);
    if (it == params.end()) return fallback;
    std::size_t value = 0;
    auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    return error == std::errc() && end == it->second.data() + it->second.size() ? value : fallback;
}

// Reads the first field with the tag; a missing tag reads as an empty string, which callers treat
// as absent.
std::string fieldOf(const DeviceFields& fields, std::string_view tag) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == tag; });
    return it == fields.end() ? std::string() : it->second;
}

// The SOAP Terminal record names the fields that differ from the form route's tags.
std::string_view soapTag(std::string_view formTag) {
    // Form tags outside this table keep their own name in the SOAP record: sn stays sn, while
    // tname becomes tName.
    static const std::map<std::string_view, std::string_view> renamed = {
        {"tname", "tName"},      {"carimg", "carImg"},  {"sosnumber", "comm"},   {"totalcount", "totalCount"},
        {"jzstate", "jzsta"},    {"commstate", "state"}, {"gztime", "XMtime"},   {"oldgztime", "oldXMtime"},
        {"lbs", "LBS"},          {"carid", "car_id"},
    };
    auto it = renamed.find(formTag);
    return it == renamed.end() ? formTag : it->second;
}

Reply xmlReply(std::string body, int status = 200) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = std::move(body);
    return reply;
}

// `items` is appended raw after the result element, so callers build it from element() calls,
// which escape their text.
Reply gpsAnswer(std::string_view result, const std::string& items = {}) {
    return xmlReply("<?xml version=\"1.0\" encoding=\"utf-8\"?><GPS>" + element("result", result) + items + "</GPS>");
}

Reply plain(int status, std::string text) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = std::move(text);
    return reply;
}

constexpr std::string_view kEnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
    "<soap:Body>";
constexpr std::string_view kEnvelopeEnd = "</soap:Body></soap:Envelope>";

Reply soapFault(std::string_view text) {
    return xmlReply(std::string(kEnvelopeStart) + "<soap:Fault><faultcode>soap:Client</faultcode>" +
                        element("faultstring", text) + "</soap:Fault>" + std::string(kEnvelopeEnd),
                    500);
}

// A device that drives moves this far north-east with every live answer (about 10 metres).
constexpr double kDrivingStep = 0.0001;
// Kilometres an electric device rides between two live answers.
constexpr double kRideStep = 0.1;

// gmtime_r treats the time as UTC; both formats used here fit well within the 64-byte buffer.
std::string utcText(std::time_t time, const char* format) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// The service's own times are in its zone, whatever the machine's, as the devices report them.
std::string serviceTime(std::chrono::seconds utcOffset, std::time_t time = std::time(nullptr)) {
    // Shifting the epoch seconds by the offset and then formatting as UTC yields the service's
    // wall-clock time: with an offset of 8 hours, midnight UTC is written as 08:00:00 of the same
    // day.
    return utcText(time + static_cast<std::time_t>(utcOffset.count()), "%Y/%m/%d %H:%M:%S");
}

// Replaces the first field with the tag, or appends a new one, which then comes last when an item
// lists the fields.
void setField(DeviceFields& fields, std::string_view tag, std::string value) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == tag; });
    if (it == fields.end()) {
        fields.emplace_back(std::string(tag), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

std::string stepped(const std::string& degrees) {
    char text[32];
    // A coordinate that is no number reads as 0 under strtod, giving 0.000100.
    std::snprintf(text, sizeof text, "%.6f", std::strtod(degrees.c_str(), nullptr) + kDrivingStep);
    return text;
}

// An electric device on the move has gone a little further and has a little less range left.
void rideOn(DeviceFields& fields) {
    // Only devices with a mil field ride. strtod reads the leading number and stops at the unit
    // suffix, so a mil of 12.3 and an energy of 5.0 become 12.4 and 4.9. An energy below 0.1, or a
    // missing one, becomes 0.0 and never goes negative.
    const std::string mil = fieldOf(fields, "mil");
    if (mil.empty()) return;
    const auto kilometres = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f公里", value);
        return std::string(text);
    };
    const double range = std::strtod(fieldOf(fields, "energy").c_str(), nullptr);
    setField(fields, "mil", kilometres(std::strtod(mil.c_str(), nullptr) + kRideStep));
    setField(fields, "energy", kilometres(std::max(0.0, range - kRideStep)));
}

std::string httpDate() { return utcText(std::time(nullptr), "%a, %d %b %Y %H:%M:%S GMT"); }

}  // namespace

TrackerService::TrackerService(platform::Secret webKey, std::string serviceNamespace, std::chrono::seconds utcOffset,
                               std::string paymentOutcome)
    : webKey_(std::move(webKey)), namespace_(std::move(serviceNamespace)), utcOffset_(utcOffset),
      paymentOutcome_(std::move(paymentOutcome)), devices_(DemoFleet::devices()), fences_(DemoFleet::fences()) {
    // Demo accounts keep the MD5 hex of their password, and userLogin compares the password
    // parameter with it as text, so a client logs in by sending that digest.
    for (const auto& demo : DemoFleet::accounts()) {
        accounts_.push_back({demo.name, platform::crypto::md5Hex(demo.password), demo.vid, demo.rid, demo.permision,
                             demo.wxbd, demo.parentVid});
    }
}

// Lists the form methods first, then the SOAP ones; this order decides which of two equally close
// names StandinOptions::closeMethod offers.
const std::vector<std::string_view>& TrackerService::methods() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> names = formMethods();
        names.insert(names.end(), soapMethods().begin(), soapMethods().end());
        return names;
    }();
    return all;
}

void TrackerService::serve(StandinServer& server) {
    server.keepConnectionsOpen();
    // StandinServer::stop() runs this before it halts the loop, ending what held calls wait for;
    // the prefix / matches every path, so answer() sees every request.
    server.onStop([this] { answers_.end(); });
    server.route("/", [this](const ReceivedRequest& request) { return answer(request); });
}

DeviceFields TrackerService::deviceFields(const std::string& sn) const {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const DemoDevice& d) { return fieldOf(d.fields, "sn") == sn; });
    return it == devices_.end() ? DeviceFields() : it->fields;
}

std::optional<DemoFence> TrackerService::fenceOf(const std::string& tId) const {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(fences_.begin(), fences_.end(), [&](const DemoFence& f) { return fieldOf(f, "t_id") == tId; });
    return it == fences_.end() ? std::nullopt : std::optional<DemoFence>(*it);
}

AlarmDesk::Record TrackerService::alarmsOf(const std::string& tId) const {
    std::lock_guard lock(mutex_);
    return alarms_.record(tId);
}

// Splits on & and then on the first =, percent-decoding both sides: a=1&&b yields (a, 1) and (b,
// empty), and the empty pair between the two ampersands is skipped.
std::vector<std::pair<std::string, std::string>> TrackerService::queryItems(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> items;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        const auto eq = pair.find('=');
        if (pair.empty()) continue;
        items.emplace_back(platform::percentDecoded(pair.substr(0, eq)),
                           eq == std::string_view::npos ? std::string() : platform::percentDecoded(pair.substr(eq + 1)));
    }
    return items;
}

Reply TrackerService::answer(const ReceivedRequest& request) {
    if (request.method == "GET" && request.path.starts_with(kFormPrefix)) {
        Params params;
        // map::emplace does not overwrite, so for a repeated name the first value wins.
        for (auto& [name, value] : queryItems(request.query)) params.emplace(std::move(name), std::move(value));
        const std::string method = request.path.substr(kFormPrefix.size());
        // Refused before planning, so an oversized or non-XML parameter never reaches the answer
        // plan.
        if (!acceptable(params)) return plain(400, "a parameter is too long or no XML text");
        // The method, parameters and host are copied into the handle, which may run later from the
        // waiting reply; only wxQRCode needs the host.
        return planned(method, Route::Form, [this, method, params = std::move(params), host = hostOf(request)] {
            return method == "wxQRCode" ? wxQRCode(params, host) : formRoute(method, params);
        });
    }
    // Every POST is taken as a SOAP call, whatever its path.
    if (request.method == "POST") return soapRoute(request);
    // Tested after the form prefix and before the catch-all GET, so only /wxbd/ paths reach the QR
    // code.
    if (request.method == "GET" && request.path.starts_with(kCodePrefix)) return bindingCode(request.path);
    if (request.method == "GET") {
        // The time server: only its Date header is read.
        Reply reply = plain(200, "ok");
        reply.headers.emplace_back("Date", httpDate());
        return reply;
    }
    return plain(405, "method not allowed");
}

Reply TrackerService::planned(const std::string& method, Route route, std::function<Reply()> handle) {
    const auto& served = route == Route::Form ? formMethods() : soapMethods();
    // A method this route does not list skips the plan: its handle runs at once and alone decides
    // the answer.
    if (std::find(served.begin(), served.end(), method) == served.end()) return handle();
    // The returned Call carries the method, an optional result code and a drop flag, all of which
    // the continuation below uses.
    const AnswerPlan::Call call = answers_.arrive(method);
    Reply waiting;
    // The real work waits in `then`. Without a planned code the handle runs; with one, the code
    // alone becomes the answer in the route's own form. The planned drop and any after-handling
    // hold are then put on the finished reply.
    waiting.then = [this, call, route, handle = std::move(handle)] {
        Reply reply;
        if (!call.code) {
            reply = handle();
        } else if (route == Route::Form) {
            reply = gpsAnswer(*call.code);
        } else {
            // Escaped here because soapAnswer writes the result content raw; gpsAnswer escapes
            // through element().
            reply = soapAnswer(call.method, escapeXml(*call.code));
        }
        reply.drop = call.drop;
        answers_.holdBack(reply, call, Moment::AfterHandling);
        return reply;
    };
    answers_.holdBack(waiting, call, Moment::BeforeHandling);
    // holdBack may give the waiting reply a delay or a gate before handling; when it gives
    // neither, the continuation runs here and its reply goes out directly.
    return waiting.delay.count() > 0 || waiting.gate ? waiting : waiting.then();
}

Reply TrackerService::formRoute(const std::string& method, const Params& params) {
    if (method == "userLogin") return userLogin(params);
    if (method == "selTerList") return selTerList(params);
    if (method == "selTerGZ") return selTerGZ(params);
    if (method == "selReplayB") return selReplayB(params);
    if (method == "upTerInfo") return upTerInfo(params);
    if (method == "clientPay") return clientPay(params);
    if (method == "selWL") return selWL(params);
    if (method == "upWL") return upWL(params);
    if (method == "selWXBD") return selWXBD(params);
    // Only the desk calls run under the lock here, since they read and change devices_ and fences_
    // and check signatures through signedBy; the methods above take the lock themselves.
    std::lock_guard lock(mutex_);
    const auto check = [this](const Params& p, const std::vector<std::string>& names) { return signedBy(p, names); };
    auto command = commands_.answer(method, params, devices_, check);
    // The alarm desk is asked only when the command desk has no answer; when neither has one, the
    // method is unknown.
    if (!command) command = alarms_.answer(method, params, devices_, fences_, check);
    if (command) {
        std::string items;
        for (const auto& item : command->items) {
            items += "<item>";
            for (const auto& [tag, value] : item) items += element(tag, value);
            items += "</item>";
        }
        return gpsAnswer(command->result, items);
    }
    return plain(404, "unknown method");
}

Reply TrackerService::soapRoute(const ReceivedRequest& request) {
    // Parses the body, takes the root's child named Body (the last one, if several), and reads its
    // first child as the method, whose own children are the parameters, one per element name.
    auto parsed = platform::xml::XmlDocument::parse(request.body);
    auto* document = std::get_if<platform::xml::XmlDocument>(&parsed);
    if (!document) return soapFault("the request is no XML");
    platform::xml::XmlNode body;
    for (auto child : document->root().children()) {
        if (child.name() == "Body") body = child;
    }
    // A missing Body leaves `body` empty, which counts as naming no method.
    const platform::xml::XmlNode call = body ? body.firstChild() : platform::xml::XmlNode();
    if (!call) return soapFault("the request names no method");
    Params params;
    for (auto parameter : call.children()) params.emplace(std::string(parameter.name()), parameter.text());
    if (!acceptable(params)) return soapFault("a parameter is too long or no XML text");
    const std::string method(call.name());
    return planned(method, Route::Soap, [this, method, params = std::move(params)] { return soapMethod(method, params); });
}

Reply TrackerService::soapMethod(const std::string& method, const Params& params) {
    if (method == "getTerminalB") return getTerminalB(params);
    if (method == "selTer") return selTer(params);
    // Both registration calls share one handler, which adds parent to the signed names only for
    // AddUserDL.
    if (method == "AddUser" || method == "AddUserDL") return addUser(method, params);
    if (method == "addinfophone") return addinfophone(params);
    if (method == "addter") return addter(params);
    if (method == "AppIsroad_all") return appIsroadAll(params);
    if (method == "getTerminalBySnB") return getTerminalBySnB(params);
    if (method == "upChange") return upChange(params);
    if (method == "selChildVip") return selChildVip(params);
    if (method == "upTerChange") return upTerChange(params);
    if (method == "wlxmsend") return wlxmsend(params);
    return soapFault("unknown method " + method);
}

// The subject is each named value followed by &, in the given order, then the web key, and jm must
// equal its SHA-1 hex exactly. With VipID 7 and pageSize 20, jm must be sha1Hex of 7&20& plus the
// key. A missing named parameter or a missing jm fails.
bool TrackerService::signedBy(const Params& params, const std::vector<std::string>& subjectNames) const {
    std::string subject;
    for (const auto& name : subjectNames) {
        auto it = params.find(name);
        if (it == params.end()) return false;
        subject += it->second + "&";
    }
    auto jm = params.find("jm");
    return jm != params.end() && jm->second == platform::crypto::sha1Hex(subject + webKey_.reveal());
}

// Keeps the owner's devices whose tname or sn contains `search` (all of them when it is empty),
// then sorts them as text. The key is addtime when the order's first word is addtime and tname
// otherwise, and the sort descends only when the word after the first space is exactly desc:
// addtime alone sorts ascending, and price asc sorts by tname.
std::vector<const DeviceFields*> TrackerService::devicesOf(const std::string& vid, const std::string& search,
                                                           const std::string& order) const {
    std::vector<const DeviceFields*> found;
    for (const auto& device : devices_) {
        if (device.ownerVid != vid) continue;
        if (!search.empty() && fieldOf(device.fields, "tname").find(search) == std::string::npos &&
            fieldOf(device.fields, "sn").find(search) == std::string::npos) {
            continue;
        }
        found.push_back(&device.fields);
    }
    const auto space = order.find(' ');
    const std::string key = order.substr(0, space) == "addtime" ? "addtime" : "tname";
    const bool descending = space != std::string::npos && order.substr(space + 1) == "desc";
    // The stable sort keeps devices with equal keys in devices_ order.
    std::stable_sort(found.begin(), found.end(), [&](const DeviceFields* a, const DeviceFields* b) {
        return descending ? fieldOf(*b, key) < fieldOf(*a, key) : fieldOf(*a, key) < fieldOf(*b, key);
    });
    return found;
}

// Needs no signature. A missing username or password, or no account matching both, answers 0; the
// domain parameter is echoed back, empty when absent.
Reply TrackerService::userLogin(const Params& params) {
    auto name = params.find("username");
    auto password = params.find("password");
    if (name == params.end() || password == params.end()) return gpsAnswer("0");
    std::lock_guard lock(mutex_);
    auto account = std::find_if(accounts_.begin(), accounts_.end(), [&](const Account& a) {
        return a.name == name->second && a.passwordDigest == password->second;
    });
    if (account == accounts_.end()) return gpsAnswer("0");
    auto domain = params.find("domain");
    return gpsAnswer("1", "<item>" + element("vid", account->vid) +
                              element("domain", domain == params.end() ? "" : domain->second) +
                              element("rid", account->rid) + element("isroad", "0") +
                              element("permision", account->permision) + element("wxbd", account->wxbd) + "</item>");
}

Reply TrackerService::selTerList(const Params& params) {
    if (!signedBy(params, {"vid"})) return gpsAnswer(kBadSignature);
    const auto get = [&](std::string_view name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    std::lock_guard lock(mutex_);
    const auto all = devicesOf(get("vid"), get("search"), get("order"));
    // Pages count from 0 and hold 20 entries by default; a page past the end answers 0 rather than
    // an empty list.
    const auto [first, last] = pageOf(all.size(), number(params, "page", 0), number(params, "count", 20));
    if (first == last) return gpsAnswer("0");
    std::string items;
    for (std::size_t i = first; i < last; ++i) {
        items += "<item>";
        for (const auto& [tag, value] : *all[i]) items += element(tag, value);
        // Each item repeats the requested vid and the count of all matches, not of this page.
        items += element("vip_id", get("vid")) + element("totalcount", std::to_string(all.size())) + "</item>";
    }
    return gpsAnswer("1", items);
}

Reply TrackerService::selTerGZ(const Params& params) {
    if (!signedBy(params, {"sn"})) return gpsAnswer(kBadSignature);
    std::lock_guard lock(mutex_);
    // params.at cannot throw here, because signedBy has already required an sn parameter.
    DemoDevice* device = deviceWith("sn", params.at("sn"));
    if (!device) return gpsAnswer("0");
    DeviceFields& fields = device->fields;
    const std::string lat = fieldOf(fields, "lat");
    const std::string lon = fieldOf(fields, "lon");
    // The old position is set on every call, so a parked device reports matching old and new
    // positions.
    setField(fields, "oldlat", lat);
    setField(fields, "oldlon", lon);
    std::time_t now = std::time(nullptr);
    // Only a device whose carstate contains the driving text moves; the others just get a fresh
    // nowtime.
    if (fieldOf(fields, "carstate").find("行驶") != std::string::npos) {
        // Every fix of a moving device is new, however quickly the client asks again (a script on
        // a manual clock asks many times a second).
        std::time_t& lastFix = lastFixes_[params.at("sn")];
        // Each moving device's fix time rises by at least one second per call: with the last fix
        // at second 100 and the clock still at 100, this fix gets 101, which nowtime then reuses.
        now = lastFix = std::max(now, lastFix + 1);
        setField(fields, "lat", stepped(lat));
        setField(fields, "lon", stepped(lon));
        setField(fields, "gpstime", serviceTime(utcOffset_, now));
        rideOn(fields);
    }
    setField(fields, "nowtime", serviceTime(utcOffset_, now));
    std::string item = "<item>";
    for (const auto& [tag, value] : fields) item += element(tag, value);
    return gpsAnswer("1", item + element("vip_id", device->ownerVid) + "</item>");
}

Reply TrackerService::selWL(const Params& params) {
    if (!signedBy(params, {"sn"})) return gpsAnswer(kBadSignature);
    std::lock_guard lock(mutex_);
    const DemoDevice* device = deviceWith("sn", params.at("sn"));
    if (!device) return gpsAnswer("0");
    // Answers with the first fence stored for the device's t_id, plus the alarm desk's contact
    // tags for it; when there is no fence, it answers 0.
    const std::string tId = fieldOf(device->fields, "t_id");
    for (const auto& fence : fences_) {
        if (fieldOf(fence, "t_id") != tId) continue;
        std::string item = "<item>";
        for (const auto& [tag, value] : fence) item += element(tag, value);
        for (const auto& [tag, value] : alarms_.contactTags(tId)) item += element(tag, value);
        return gpsAnswer("1", item + "</item>");
    }
    return gpsAnswer("0");
}

namespace {

// The whole text is one number: an integer when `integer` is set, else any decimal.
bool isNumber(const std::string& text, bool integer) {
    // from_chars must consume the whole text: an empty text, a leading + or space, or trailing
    // characters make it no number.
    const char* end = text.data() + text.size();
    if (integer) {
        long long value = 0;
        auto [at, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && at == end;
    }
    double value = 0;
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

}  // namespace

Reply TrackerService::upWL(const Params& params) {
    // The service checks the device's id only.
    if (!signedBy(params, {"t_id"})) return gpsAnswer(kBadSignature);
    const auto get = [&](std::string_view name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    const std::string lat = get("lat"), lon = get("lon"), rad = get("rad");
    // A missing coordinate or radius reads as empty and fails, as does a radius with a fraction,
    // so no half-filled fence is stored.
    if (!isNumber(lat, false) || !isNumber(lon, false) || !isNumber(rad, true)) return gpsAnswer("0");
    std::lock_guard lock(mutex_);
    // deviceWith finds nothing for an empty t_id, so a fence is stored only for a known device.
    if (!deviceWith("t_id", get("t_id"))) return gpsAnswer("0");
    // The stand-in applies no offset: the shown centre is the raw one.
    DemoFence stored = {{"t_id", get("t_id")}, {"lat", lat},  {"lon", lon},          {"oldlat", lat},
                        {"oldlon", lon},       {"rad", rad},  {"aco", get("aco")}};
    // An existing fence for the device is replaced whole, dropping any field this call does not
    // set; otherwise the new fence is appended.
    auto found = std::find_if(fences_.begin(), fences_.end(),
                              [&](const DemoFence& fence) { return fieldOf(fence, "t_id") == get("t_id"); });
    if (found == fences_.end()) {
        fences_.push_back(std::move(stored));
    } else {
        *found = std::move(stored);
    }
    return gpsAnswer("1");
}

Reply TrackerService::selReplayB(const Params& params) {
    if (!signedBy(params, {"sn"})) return gpsAnswer(kBadSignature);
    const auto timeOf = [&](std::string_view name) {
        auto it = params.find(name);
        return it == params.end() ? std::nullopt : ReplayTrack::parseTime(it->second);
    };
    const auto start = timeOf("timestart");
    const auto end = timeOf("timeend");
    // Missing or unreadable times, or an end before the start, answer 500; below, a track ending
    // before the device was added answers 0, while an unreadable addtime is ignored.
    if (!start || !end || *end < *start) return gpsAnswer("500");
    std::lock_guard lock(mutex_);
    const DemoDevice* device = deviceWith("sn", params.at("sn"));
    if (!device) return gpsAnswer("0");
    const auto added = ReplayTrack::parseTime(fieldOf(device->fields, "addtime"));
    if (added && *end < *added) return gpsAnswer("0");
    const auto& fields = device->fields;
    const std::string model = fieldOf(fields, "model");
    // The flags come from the model and the device name, one of them only for a whole-day span;
    // origin.busy, read below, decides whether the track is written now or later.
    const ReplayTrack::Origin origin{std::atof(fieldOf(fields, "lat").c_str()), std::atof(fieldOf(fields, "lon").c_str()),
                                     fieldOf(fields, "address"),
                                     model == "VE03V+" || model == "ZE03Dudiz" || model == "DU03RE",
                                     fieldOf(fields, "tname") == "小电驴" && ReplayTrack::isWholeDay(*start, *end),
                                     fieldOf(fields, "tname") == "新日电动车"};
    Reply reply = gpsAnswer("1");
    // The items go in before the closing tag, written straight into the body.
    static constexpr std::string_view kClosing = "</GPS>";
    // The closing tag is cut off so the items follow the result directly; writeTrack puts it back
    // after them.
    reply.body.resize(reply.body.size() - kClosing.size());
    auto writeTrack = [origin, start = *start, end = *end](std::string& body) {
        ReplayTrack::writeItems(body, origin, start, end);
        body += kClosing;
    };
    if (!origin.busy) {
        writeTrack(reply.body);
        return reply;
    }
    // A busy day is tens of megabytes: the server makes it off its loop once the budget has room.
    reply.bodyBound = reply.body.size() + ReplayTrack::mostBytes(origin, *start, *end) + kClosing.size();
    reply.make = std::move(writeTrack);
    return reply;
}

Reply TrackerService::soapAnswer(const std::string& method, const std::string& resultContent) const {
    // The namespace is escaped because it sits in a quoted attribute; the method name and
    // resultContent go in as given.
    return xmlReply(std::string(kEnvelopeStart) + "<" + method + "Response xmlns=\"" + escapeXml(namespace_) + "\"><" +
                    method + "Result>" + resultContent + "</" + method + "Result></" + method + "Response>" +
                    std::string(kEnvelopeEnd));
}

namespace {

// Each Terminal lists the device's fields under their SOAP names, then the given vid and total,
// which counts every match rather than only the entries shown.
std::string terminalList(const std::vector<const DeviceFields*>& devices, const std::string& vid, std::size_t total) {
    std::string list = "<TerminalList>";
    for (const auto* fields : devices) {
        list += "<Terminal>";
        for (const auto& [tag, value] : *fields) list += element(soapTag(tag), value);
        list += element("vip_id", vid) + element("totalCount", std::to_string(total)) + "</Terminal>";
    }
    return list + "</TerminalList>";
}

}  // namespace

Reply TrackerService::getTerminalB(const Params& params) {
    // The signature names all five parameters, so each must be present and the at() calls below
    // cannot throw.
    if (!signedBy(params, {"VipID", "pageSize", "currentPage", "order", "search"})) return soapFault("bad signature");
    const std::string vid = params.at("VipID");
    std::lock_guard lock(mutex_);
    const auto all = devicesOf(vid, params.at("search"), params.at("order"));
    // currentPage counts from 0 and pageSize defaults to 100; pageOf keeps first <= last <=
    // all.size(), so the iterator range below stays inside the list.
    const auto [first, last] = pageOf(all.size(), number(params, "currentPage", 0), number(params, "pageSize", 100));
    return soapAnswer("getTerminalB", terminalList({all.begin() + first, all.begin() + last}, vid, all.size()));
}

Reply TrackerService::selTer(const Params& params) {
    if (!signedBy(params, {"search", "vip_id"})) return soapFault("bad signature");
    const std::string vid = params.at("vip_id");
    std::lock_guard lock(mutex_);
    const auto found = devicesOf(vid, params.at("search"), "tname asc");
    return soapAnswer("selTer", terminalList(found, vid, found.size()));
}

Reply TrackerService::addUser(const std::string& method, const Params& params) {
    std::vector<std::string> subject = {"username", "password", "email", "tel", "domain", "ip"};
    if (method == "AddUserDL") subject.push_back("parent");
    if (!signedBy(params, subject)) return soapFault("bad signature");
    const auto reply = [&](std::string_view result) {
        return soapAnswer(method, "<Login>" + element("Result", result) + "</Login>");
    };
    const std::string& name = params.at("username");
    std::lock_guard lock(mutex_);
    const bool taken = std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& a) { return a.name == name; });
    // AddUser needs no parent; AddUserDL needs an existing account whose vid equals the parent
    // parameter.
    const bool parentKnown = method == "AddUser" || std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& a) {
                                 return a.vid == params.at("parent");
                             });
    // The cap counts only registrations beside the demo accounts: with, say, 3 demo accounts, the
    // 1004th account is refused.
    const bool full = accounts_.size() >= DemoFleet::accounts().size() + kMostRegistrations;
    // An empty or taken name, an unknown parent or a full list answers False, and nothing is
    // stored.
    if (name.empty() || taken || !parentKnown || full) return reply("False");
    // A sub-account gets the role that may look but not recharge; a new account is a full one.
    accounts_.push_back({name, params.at("password"), std::to_string(nextVid_++), method == "AddUser" ? "1" : "2",
                         "0", "0", method == "AddUser" ? std::string() : params.at("parent")});
    return reply("True");
}

Reply TrackerService::addinfophone(const Params& params) {
    if (!signedBy(params, {"vip_id", "contents"})) return soapFault("bad signature");
    return soapAnswer("addinfophone", "1");
}

Reply TrackerService::addter(const Params& params) {
    if (!signedBy(params, {"sn", "vip_id", "tname"})) return soapFault("bad signature");
    const auto reply = [&](std::string_view code) {
        return soapAnswer("addter", "<Terminal>" + element("Result", code) + "</Terminal>");
    };
    const std::string& sn = params.at("sn");
    const std::string& vid = params.at("vip_id");
    const std::string& name = params.at("tname");
    // Checks that need no shared state run before the lock. The codes follow a fixed order: 7 for
    // an sn that is empty or not all ASCII digits, 1 for a special symbol in the name, 5 for an sn
    // already bound, 6 for one outside the stock, 3 for an unknown owner, 4 for a name the owner
    // already uses, and 2 for success.
    if (sn.empty() || !std::all_of(sn.begin(), sn.end(), [](char c) { return c >= '0' && c <= '9'; })) return reply("7");
    if (DeviceNames::holdsASpecialSymbol(name)) return reply("1");
    std::lock_guard lock(mutex_);
    if (deviceWith("sn", sn)) return reply("5");
    const auto& stock = DemoFleet::stockSerials();
    if (std::find(stock.begin(), stock.end(), sn) == stock.end()) return reply("6");
    auto owner = std::find_if(accounts_.begin(), accounts_.end(), [&](const Account& a) { return a.vid == vid; });
    if (owner == accounts_.end()) return reply("3");
    const bool nameUsed = std::any_of(devices_.begin(), devices_.end(), [&](const DemoDevice& d) {
        return d.ownerVid == vid && fieldOf(d.fields, "tname") == name;
    });
    if (nameUsed) return reply("4");
    int lastId = 0;
    // The new t_id is one past the largest numeric t_id: with t_ids 3 and 7 it is 8, and a t_id
    // that is no number counts as 0.
    for (const auto& d : devices_) lastId = std::max(lastId, std::atoi(fieldOf(d.fields, "t_id").c_str()));
    devices_.push_back(DemoFleet::boundStock(vid, owner->name, std::to_string(lastId + 1), name, sn, serviceTime(utcOffset_)));
    return reply("2");
}

// The wake-up text is taken for sending whenever it is signed.
Reply TrackerService::wlxmsend(const Params& params) {
    if (!signedBy(params, {"Mobile"})) return soapFault("bad signature");
    return soapAnswer("wlxmsend", "0");
}

Reply TrackerService::appIsroadAll(const Params& params) {
    if (!signedBy(params, {"sn"})) return soapFault("bad signature");
    std::lock_guard lock(mutex_);
    return soapAnswer("AppIsroad_all", deviceWith("sn", params.at("sn")) ? "1" : "0");
}

DemoDevice* TrackerService::deviceWith(std::string_view tag, const std::string& value) {
    auto it = std::find_if(devices_.begin(), devices_.end(),
                           [&](const DemoDevice& d) { return !value.empty() && fieldOf(d.fields, tag) == value; });
    return it == devices_.end() ? nullptr : &*it;
}

Reply TrackerService::getTerminalBySnB(const Params& params) {
    if (!signedBy(params, {"sn"})) return soapFault("bad signature");
    std::lock_guard lock(mutex_);
    const DemoDevice* device = deviceWith("sn", params.at("sn"));
    if (!device) return soapAnswer("getTerminalBySnB", "<TerminalList></TerminalList>");
    return soapAnswer("getTerminalBySnB", terminalList({&device->fields}, device->ownerVid, 1));
}

Reply TrackerService::upChange(const Params& params) {
    // Only heard: the number is changed by the save that follows.
    if (!signedBy(params, {"sn"})) return soapFault("bad signature");
    return soapAnswer("upChange", "1");
}

Reply TrackerService::upTerInfo(const Params& params) {
    if (!signedBy(params, {"t_id"})) return gpsAnswer(kBadSignature);
    const auto get = [&](std::string_view name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    std::lock_guard lock(mutex_);
    DemoDevice* device = deviceWith("t_id", get("t_id"));
    if (!device) return gpsAnswer("0");
    const std::string name = get("tname");
    // The device's own current name does not count as taken, so resaving an unchanged name
    // succeeds; another device of the same owner with that name answers 3.
    const bool taken = std::any_of(devices_.begin(), devices_.end(), [&](const DemoDevice& other) {
        return &other != device && other.ownerVid == device->ownerVid && fieldOf(other.fields, "tname") == name;
    });
    if (taken) return gpsAnswer("3");
    // Each pair is field tag, then parameter: the bz parameter lands in the chepai field, and a
    // missing parameter writes an empty value.
    for (const auto& [tag, param] : {std::pair{"tname", "tname"}, {"sim", "sim"}, {"simpwd", "simpwd"}, {"chepai", "bz"}}) {
        setField(device->fields, tag, get(param));
    }
    return gpsAnswer("1");
}

Reply TrackerService::clientPay(const Params& params) {
    if (!signedBy(params, {"vip_id"})) return gpsAnswer(kBadSignature);
    const auto get = [&](std::string_view name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    // The messages of each pack, by its price.
    static const std::map<std::string, long, std::less<>> kPacks{{"1", 10}, {"5", 50}, {"10", 100}, {"20", 200}};
    std::lock_guard lock(mutex_);
    DemoDevice* device = deviceWith("sn", get("sn"));
    const std::string orderID = get("order_id");
    // The price must match one of the listed texts exactly: 5 matches, 5.0 does not.
    const auto pack = kPacks.find(get("price"));
    // A device not owned by vip_id, an empty or repeated order id, an unknown price or a full
    // order list answers 0.
    if (!device || device->ownerVid != get("vip_id") || orderID.empty() || orderIDs_.contains(orderID) ||
        pack == kPacks.end() || orderIDs_.size() >= kMostOrders) {
        return gpsAnswer("0");
    }
    // The order id is kept even when the outcome is not paid, so the same id cannot be used again.
    orderIDs_.insert(orderID);
    // The payment platform tells the service of each paid order, which adds the pack to the card.
    if (paymentOutcome_ == kPaid) {
        // A negative or non-numeric message count starts from 0: simmsg 3 with price 5 becomes 53,
        // and simmsg abc with price 1 becomes 10.
        const long balance = std::max(0L, std::atol(fieldOf(device->fields, "simmsg").c_str()));
        setField(device->fields, "simmsg", std::to_string(balance + pack->second));
    }
    return gpsAnswer("1");
}

Reply TrackerService::selChildVip(const Params& params) {
    if (!signedBy(params, {"vip_id"})) return soapFault("bad signature");
    const std::string& vid = params.at("vip_id");
    std::lock_guard lock(mutex_);
    // The account itself first, then its sub-accounts.
    std::string list = "<viplist>";
    // Two passes put the account itself ahead of its sub-accounts, each in accounts_ order; an
    // unknown vid gives an empty list.
    for (const bool own : {true, false}) {
        for (const auto& account : accounts_) {
            if (own ? account.vid == vid : account.parentVid == vid) {
                list += "<vip>" + element("vname", account.name) + element("vid", account.vid) + "</vip>";
            }
        }
    }
    return soapAnswer("selChildVip", list + "</viplist>");
}

Reply TrackerService::upTerChange(const Params& params) {
    if (!signedBy(params, {"vip_id", "t_id"})) return soapFault("bad signature");
    const std::string& target = params.at("vip_id");
    std::lock_guard lock(mutex_);
    DemoDevice* device = deviceWith("t_id", params.at("t_id"));
    // The receiver must be a direct sub-account of the device's current owner. With no device the
    // predicate never holds, so device is dereferenced below only when it was found.
    auto receiver = std::find_if(accounts_.begin(), accounts_.end(), [&](const Account& a) {
        return device && a.vid == target && a.parentVid == device->ownerVid;
    });
    if (receiver == accounts_.end()) return soapAnswer("upTerChange", "0");
    device->ownerVid = target;
    // Every field tagged parent takes the receiver's name.
    for (auto& [tag, value] : device->fields) {
        if (tag == "parent") value = receiver->name;
    }
    return soapAnswer("upTerChange", "1");
}

Reply TrackerService::selWXBD(const Params& params) {
    if (!signedBy(params, {"vip_id"})) return gpsAnswer(kBadSignature);
    std::lock_guard lock(mutex_);
    auto account = std::find_if(accounts_.begin(), accounts_.end(),
                                [&](const Account& a) { return a.vid == params.at("vip_id"); });
    if (account == accounts_.end()) return gpsAnswer("0");
    return gpsAnswer("1", "<item>" + element("wxbd", account->wxbd) + "</item>");
}

Reply TrackerService::wxQRCode(const Params& params, const std::string& host) {
    if (!signedBy(params, {"vip_id"})) return gpsAnswer(kBadSignature);
    const std::string url = "http://" + host + std::string(kCodePrefix) + params.at("vip_id") + ".png";
    return gpsAnswer("1", "<item>" + element("url", url) + "</item>");
}

std::string TrackerService::hostOf(const ReceivedRequest& request) {
    for (const auto& [name, value] : request.headers) {
        // Header names match without regard to case; the value is returned whole, port included
        // when the client sent one.
        if (name.size() == 4 && std::equal(name.begin(), name.end(), "host", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return value;
        }
    }
    return "127.0.0.1";
}

Reply TrackerService::bindingCode(const std::string& path) {
    // Everything after /wxbd/ must be 1 to 20 ASCII digits followed by .png. /wxbd/123.png draws
    // the code for 123, while /wxbd/12a.png, /wxbd/.png or a 21-digit id answer 404 without
    // drawing anything.
    std::string_view vid = std::string_view(path).substr(kCodePrefix.size());
    if (!vid.ends_with(".png")) return plain(404, "not found");
    vid.remove_suffix(4);
    const bool digits = !vid.empty() && vid.size() <= kMostVipIdDigits &&
                        std::all_of(vid.begin(), vid.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A code that cannot be drawn also answers 404.
    auto png = digits ? BindingCode::png(BindingCode::textFor(std::string(vid))) : std::nullopt;
    if (!png) return plain(404, "not found");
    Reply reply;
    reply.contentType = "image/png";
    reply.body = std::move(*png);
    return reply;
}

}  // namespace tracker::standin
