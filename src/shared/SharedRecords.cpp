#include "shared/SharedRecords.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

#include "service/ledger/ChangeLedger.h"

namespace tracker {

namespace {

// Records by key, held weakly: what holds a record is whatever shows or saves it.
template <typename Key, typename Record>
class WeakRecords {
public:
    template <typename Make>
    std::shared_ptr<Record> find(const Key& key, Make make) {
        auto& entry = records_[key];
        if (auto record = entry.lock()) return record;
        auto record = make();
        entry = record;
        forgetGoneOnesOnGrowth();
        return record;
    }

    std::size_t size() const { return records_.size(); }

private:
    // Keys of records gone are dropped once the map has doubled since the last sweep, so that a
    // service naming new devices on every reload cannot grow it without bound.
    void forgetGoneOnesOnGrowth() {
        if (records_.size() < 2 * sweptSize_) return;
        std::erase_if(records_, [](const auto& entry) { return entry.second.expired(); });
        sweptSize_ = std::max<std::size_t>(records_.size(), kFirstSweep);
    }
    static constexpr std::size_t kFirstSweep = 32;

    std::map<Key, std::weak_ptr<Record>> records_;
    std::size_t sweptSize_ = kFirstSweep;
};

struct Records {
    std::string account;
    WeakRecords<std::pair<std::string, std::string>, DeviceRecord> devices;  // by account and sn
    WeakRecords<std::pair<std::string, std::string>, SaveSequence> deviceSaves;  // by sn and record
    WeakRecords<std::string, SaveSequence> accounts;
};

Records& records() {
    static Records all;
    return all;
}

}  // namespace

void SharedRecords::signIn(const std::string& account) {
    records().account = account;
    ChangeLedger::signedIn(account);
}

std::shared_ptr<DeviceRecord> SharedRecords::device(const std::string& sn) {
    const std::string& account = records().account;
    if (sn.empty()) return std::make_shared<DeviceRecord>(sn);
    return records().devices.find({account, sn}, [&] { return std::make_shared<DeviceRecord>(sn); });
}

std::shared_ptr<SaveSequence> SharedRecords::deviceSaves(const std::string& sn, const std::string& name,
                                                         std::weak_ptr<const void> keeps) {
    const auto make = [&] { return std::make_shared<SaveSequence>("device " + sn + " " + name, std::move(keeps), sn); };
    if (sn.empty()) return make();
    return records().deviceSaves.find({sn, name}, make);
}

std::shared_ptr<SaveSequence> SharedRecords::accountSaves(const std::string& name) {
    return records().accounts.find(name, [&] { return std::make_shared<SaveSequence>("account " + name); });
}

std::size_t SharedRecords::kept() { return records().devices.size(); }

void SharedRecords::reset() { records() = Records(); }

}  // namespace tracker
