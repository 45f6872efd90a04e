#include "standin/DemoFleet.h"

#include <algorithm>

namespace tracker::standin {

namespace {

// What every device answers unless its own line says otherwise. Only electric models add the
// distance ridden ("mil") and the range left ("energy").
const DeviceFields kCommon = {
    {"parent", "demo"},         {"sim", "13800000000"},  {"simpwd", ""},
    {"chepai", ""},             {"carimg", "1.png"},     {"addtime", "2015/03/01 09:00:00"},
    {"endtime", "2030/03/01 09:00:00"},                  {"address", "广东省深圳市南山区科技园"},
    {"simmsg", "-1"},           {"spe", "0"},            {"dir", "0"},
    {"gpstime", "2015/06/01 08:00:00"},                  {"stoptime", "30"},
    {"model", "ZI06R"},         {"ctrl", "3"},           {"stat", "32"},
    {"sosnumber", ""},          {"lon", "113.9436"},     {"lat", "22.5405"},
    {"nowtime", "2015/06/01 08:05:00"},                  {"jzstate", "0"},
    {"versions", "1.0"},        {"carid", ""},           {"simstate", "0"},
    {"feedback", "0"},          {"commstate", "1"},      {"gztime", "1"},
    {"oldgztime", "1"},         {"dl", "80"},            {"lbs", "0"},
    {"vol", "12.6"},            {"carstate", "静止"},    {"wlkendtime", ""},
    {"oldgztime03ddj", ""},     {"gztime03ddj", ""},     {"usertname", ""},
};

// Capability bits that show every command row the device's model allows.
constexpr const char* kEveryCommand = "4063252";

// Later tags replace earlier ones, so the common defaults keep their position and order. A tag
// missing from kCommon, such as "mil", is appended after "usertname" in the order of the line. A
// tag given twice on one line keeps its last value.
DemoDevice device(std::string owner, DeviceFields own) {
    DeviceFields fields = kCommon;
    for (auto& field : own) {
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field.first; });
        if (it == fields.end()) {
            fields.push_back(std::move(field));
        } else {
            it->second = std::move(field.second);
        }
    }
    return {std::move(owner), std::move(fields)};
}

}  // namespace

const std::vector<DemoAccount>& DemoFleet::accounts() {
    // The fields follow DemoAccount order: name, password, vid, rid, permision, wxbd, parentVid.
    // demo_shop and demo_fleet are sub-accounts of demo (vid 1001). ebike has rid "9", the
    // look-only role, and is the only account with wxbd "1".
    static const std::vector<DemoAccount> accounts = {
        {"demo", "demo123", "1001", "1", "0", "0", ""},
        {"ebike", "ebike123", "1002", "9", "0", "1", ""},
        {"solo", "secret2", "1005", "1", "0", "0", ""},
        {"demo_shop", "shop123", "1003", "2", "0", "0", "1001"},
        {"demo_fleet", "fleet123", "1004", "2", "2", "0", "1001"},
    };
    return accounts;
}

const std::vector<DemoDevice>& DemoFleet::devices() {
    // By vid, 1001 owns t_id 1 to 8, 1002 owns 21 and 1005 owns 31; the sub-accounts own none
    // here. Devices 4 and 8 ("离线") and 6 ("潜伏未定位") carry carstate words the command desk treats as
    // sleeping, so their commands are kept instead of awaited. Device 8's model H1 makes every
    // reply come back under "Hone".
    static const std::vector<DemoDevice> devices = {
        device("1001", {{"t_id", "1"}, {"tname", "奥迪A6"}, {"sn", "868120001000001"}, {"model", "ZI06R"},
                        {"carstate", "行驶"}, {"spe", "52"}, {"dir", "90"}, {"stoptime", "0"},
                        {"addtime", "2015/03/02 10:00:00"},
                        {"lat", "22.5405"}, {"lon", "113.9436"}}),
        device("1001", {{"t_id", "2"}, {"tname", "宝马X5"}, {"sn", "868120001000002"}, {"model", "ZI06R"},
                        {"carstate", "静止"}, {"carimg", "103.png"}, {"addtime", "2015/03/05 10:00:00"},
                        {"lat", "22.5431"}, {"lon", "113.9512"}}),
        device("1001", {{"t_id", "3"}, {"tname", "小电驴"}, {"sn", "868120001000003"}, {"model", "ZU02REDAR"},
                        {"carstate", "静止"}, {"ctrl", kEveryCommand}, {"usertname", "我的电动车"},
                        {"addtime", "2015/03/08 10:00:00"}, {"simpwd", "1234"}, {"chepai", "车库"},
                        {"mil", "8.6公里"}, {"energy", "35.0公里"},
                        {"lat", "22.5378"}, {"lon", "113.9348"}}),
        device("1001", {{"t_id", "4"}, {"tname", "绿源电动车"}, {"sn", "868120001000004"},
                        {"model", "GT02D电动车"}, {"carstate", "离线"}, {"ctrl", kEveryCommand}, {"versions", "06"},
                        {"mil", "120.4公里"}, {"energy", "12.0公里"},
                        {"addtime", "2015/04/01 10:00:00"}, {"lat", "22.5462"}, {"lon", "113.9290"}}),
        device("1001", {{"t_id", "5"}, {"tname", "雅迪电动车"}, {"sn", "868120001000005"},
                        {"model", "RI02D电动车"}, {"carstate", "在线未定位"}, {"addtime", "2015/04/11 10:00:00"},
                        {"mil", "0.0公里"}, {"energy", "0.0公里"},
                        {"sim", "10648000000005"}, {"monthMS", "2016/5/20"}, {"simmsg", "25"},
                        {"lat", "22.5350"}, {"lon", "113.9581"}}),
        device("1001", {{"t_id", "6"}, {"tname", "货车一号"}, {"sn", "868120001000006"}, {"model", "VE03V+"},
                        {"carstate", "潜伏未定位"}, {"gztime03ddj", "1d"}, {"addtime", "2015/04/20 10:00:00"},
                        {"sim", "10646000000006"},
                        {"lat", "22.5507"}, {"lon", "113.9403"}}),
        device("1001", {{"t_id", "7"}, {"tname", "旧车"}, {"sn", "868120001000007"}, {"model", "ET200"},
                        {"carstate", "设备已过期"}, {"endtime", "2015/01/01 00:00:00"},
                        {"addtime", "2014/01/01 10:00:00"},
                        {"lat", "22.5326"}, {"lon", "113.9467"}}),
        device("1001", {{"t_id", "8"}, {"tname", "摩托车"}, {"sn", "868120001000008"}, {"model", "H1"},
                        {"carstate", "离线"}, {"dl", "15"}, {"addtime", "2015/05/01 10:00:00"},
                        {"lat", "22.5489"}, {"lon", "113.9555"}}),
        // The electric bike that rides on: its range shrinks with every live answer.
        device("1002", {{"t_id", "21"}, {"tname", "新日电动车"}, {"sn", "868120002000001"},
                        {"model", "GT02D电动车"}, {"carstate", "行驶"}, {"spe", "18"}, {"dir", "45"},
                        {"stoptime", "0"}, {"stat", "35"}, {"vol", "48.6"}, {"mil", "26.0公里"},
                        {"energy", "42.0公里"}, {"parent", "ebike"},
                        {"lat", "22.5523"}, {"lon", "113.9618"}}),
        device("1005", {{"t_id", "31"}, {"tname", "粤B12345"},
                        {"sn", "868120003000001"}, {"model", "GT06"}, {"carimg", "101.png"}, {"carstate", "行驶"},
                        {"spe", "40"}, {"dir", "90"}, {"stoptime", "0"}, {"ctrl", "33"}, {"stat", "33"}, {"vol", "12"},
                        {"parent", "solo"},
                        {"lat", "22.5389"}, {"lon", "113.9523"}}),
    };
    return devices;
}

const std::vector<DemoFence>& DemoFleet::fences() {
    // The one fence belongs to device t_id 2 and is centred on that device's own lat and lon.
    static const std::vector<DemoFence> fences = {
        {{"t_id", "2"}, {"lat", "22.5431"}, {"lon", "113.9512"}, {"oldlat", "22.5401"}, {"oldlon", "113.9462"},
         {"rad", "1000"}, {"aco", "1"}},
    };
    return fences;
}

DemoDevice DemoFleet::boundStock(std::string owner, std::string ownerName, std::string tId, std::string name,
                                 std::string sn, std::string addtime) {
    // Only the six tags given differ from kCommon, so a bound stock device takes the common model,
    // ctrl and stat. Its parent is the owner's account name, while ownerVid holds the owner's vid.
    return device(std::move(owner), {{"t_id", std::move(tId)}, {"tname", std::move(name)}, {"sn", std::move(sn)},
                                     {"parent", std::move(ownerName)}, {"addtime", std::move(addtime)},
                                     {"carstate", "在线未定位"}});
}

const std::vector<std::string>& DemoFleet::stockSerials() {
    // These serials differ from every serial in devices(), so binding one never duplicates a
    // listed device.
    static const std::vector<std::string> serials = {"868120009000001", "868120009000002", "868120009000003"};
    return serials;
}

}  // namespace tracker::standin
