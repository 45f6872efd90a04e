#include "shared/SharedRecords.h"

#include <functional>
#include <map>

namespace tracker {

namespace {

struct Session {
    std::map<std::string, std::shared_ptr<DeviceRecord>, std::less<>> devices;
    std::map<std::string, std::shared_ptr<SaveSequence>, std::less<>> accounts;
};

Session& session() {
    static Session current;
    return current;
}

}  // namespace

std::shared_ptr<DeviceRecord> SharedRecords::device(const std::string& sn) {
    if (sn.empty()) return std::make_shared<DeviceRecord>(sn);
    auto& record = session().devices[sn];
    if (!record) record = std::make_shared<DeviceRecord>(sn);
    return record;
}

std::shared_ptr<SaveSequence> SharedRecords::accountSaves(const std::string& name) {
    auto& sequence = session().accounts[name];
    if (!sequence) sequence = std::make_shared<SaveSequence>();
    return sequence;
}

void SharedRecords::reset() { session() = Session(); }

}  // namespace tracker
