#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../accounts/CarFields.h"
#include "service/ledger/ChangeLedger.h"
#include "shared/SharedRecords.h"

namespace tracker {
namespace {

constexpr const char* kSn = "868120001000003";

class DeviceRecordTest : public ::testing::Test {
protected:
    DeviceRecordTest() {
        SharedRecords::reset();
        device = SharedRecords::device(kSn);
    }
    ~DeviceRecordTest() override { SharedRecords::reset(); }

    // A read asked at `asked` answering with `fields`, as a screen's copy ends up after it.
    Car readBack(RecordTicket asked, const CarFields& fields, Car::Answer kind = Car::Answer::list) {
        Car answer = carWith(fields);
        device->read(asked, answer, kind);
        return answer;
    }
    static std::string name(const Car& car) { return car.get(Car::tName).value_or("-"); }

    std::shared_ptr<DeviceRecord> device;
};

// The user renames the device while a sort of the list, asked before, is out; a sort's answer
// carries no SIM password. The rename stands over it, on its way and once taken, and the fields
// the answer does not carry keep what the service holds, also when a rename is refused.
TEST_F(DeviceRecordTest, AReadNeverUndoesTheUsersChangeAndKeepsWhatItDoesNotCarry) {
    readBack(recordTicket(), {{Car::tName, "小电驴"}, {Car::simpwd, "1234"}, {Car::vip_id, "1001"}});
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        const RecordTicket listAsked = recordTicket();
        const DeviceFields renamed{{Car::tName, "小电驴乙"}, {Car::simpwd, "1234"}};
        device->info().change(renamed);
        const RecordTicket sent = recordTicket();
        const CarFields sorted{{Car::tName, "小电驴"}, {Car::vip_id, "1001"}};
        EXPECT_EQ(name(readBack(listAsked, sorted, Car::Answer::soapTerminalList)), "小电驴乙");
        if (taken) {
            device->info().confirm(sent, renamed);
        } else {
            device->info().putBack(sent);
        }
        const Car late = readBack(listAsked, sorted, Car::Answer::soapTerminalList);
        EXPECT_EQ(name(late), taken ? "小电驴乙" : "小电驴");
        EXPECT_EQ(late.get(Car::simpwd), "1234");
        EXPECT_EQ(late.get(Car::vip_id), "1001");
        if (taken) readBack(recordTicket(), {{Car::tName, "小电驴"}, {Car::simpwd, "1234"}});  // renamed elsewhere since
    }
}

// A copy handed over by another screen was read at a time unknown: it takes what the record knows,
// and gives the record its values only where no read or save told the record anything.
TEST_F(DeviceRecordTest, ACopyHandedOverIsOlderThanAnyRead) {
    Car first = carWith({{Car::tName, "甲"}});
    device->hold(first);
    EXPECT_EQ(device->info().value().get(Car::tName), "甲");
    readBack(recordTicket(), {{Car::tName, "乙"}});
    Car stale = carWith({{Car::tName, "甲"}, {Car::model, "GT02D"}});
    device->hold(stale);
    EXPECT_EQ(name(stale), "乙");
    EXPECT_EQ(stale.get(Car::model), "GT02D");
}

// Every screen watching the device hears each move of it until its observation goes, once for a
// read that moves the values and the owner; a read that brings what the record holds moves nothing.
TEST_F(DeviceRecordTest, EveryWatcherHearsEachMoveUntilItsObservationGoes) {
    int heardByList = 0;
    int heardByTab = 0;
    auto list = device->watch([&] { ++heardByList; });
    auto tab = device->watch([&] { ++heardByTab; });
    readBack(recordTicket(), {{Car::tName, "甲"}, {Car::vip_id, "1001"}});
    readBack(recordTicket(), {{Car::tName, "甲"}, {Car::vip_id, "1001"}});
    EXPECT_EQ(heardByList, 1);
    device->owner().confirm(recordTicket(), {{Car::vip_id, "1004"}, {Car::parent, "fleet"}});
    EXPECT_EQ(heardByTab, 2);
    tab.reset();
    device->info().change({{Car::tName, "乙"}});
    EXPECT_EQ(heardByList, 3);
    EXPECT_EQ(heardByTab, 2);
}

// One record per device and account for every screen, while anything holds it: a save on its way
// keeps it across a sign-in of its account, so the device's next save waits for it; another account
// finds a record of its own.
TEST_F(DeviceRecordTest, ASaveOnItsWayKeepsItsRecordAcrossSignIns) {
    EXPECT_EQ(SharedRecords::device(kSn), device);
    EXPECT_NE(SharedRecords::device("358000000001"), device);
    EXPECT_NE(SharedRecords::device(""), SharedRecords::device("")) << "devices without a number share nothing";
    EXPECT_EQ(SharedRecords::accountSaves("fleet"), SharedRecords::accountSaves("fleet"));

    SaveSequence::Done ended;
    device->saves("deviceInfo").submit("upTerInfo", "", [&](SaveSequence::Done done) { ended = std::move(done); });
    std::weak_ptr<DeviceRecord> former = device;
    device.reset();
    SharedRecords::signIn("demo");
    EXPECT_NE(SharedRecords::device(kSn), former.lock()) << "another account's device is a record of its own";
    SharedRecords::signIn("");
    auto again = SharedRecords::device(kSn);
    EXPECT_EQ(again, former.lock());
    bool sent = false;
    again->saves("deviceInfo").submit("upTerInfo", "", [&](SaveSequence::Done) { sent = true; });
    EXPECT_FALSE(sent) << "the save waits for the one of the session before";
    ended();
    EXPECT_TRUE(sent);
}

// The service holds one state per device: a save made from another account waits for the one on
// its way, of the record and of the fence, though each account shows the device from a record of
// its own.
TEST_F(DeviceRecordTest, ADevicesSavesKeepOneOrderWhicheverAccountMakesThem) {
    SharedRecords::signIn("demo");
    auto demo = SharedRecords::device(kSn);
    SaveSequence::Done ended;
    const auto held = [&](SaveSequence::Done done) { ended = std::move(done); };
    demo->fence()->saves().submit("alarm", "", held);
    SharedRecords::signIn("demo_fleet");
    auto fleet = SharedRecords::device(kSn);
    ASSERT_NE(fleet, demo);
    bool sent = false;
    fleet->fence()->saves().submit("alarm", "", [&](SaveSequence::Done) { sent = true; });
    EXPECT_FALSE(sent) << "the other account's switch waits for the one on its way";
    ended();
    EXPECT_TRUE(sent);
    EXPECT_EQ(&fleet->saves("deviceInfo"), &demo->saves("deviceInfo"));
    SharedRecords::signIn("");
}

// A record nothing holds is let go, and so is its key once the records have grown: a service that
// names new devices on every reload grows the program no further than the list it shows.
TEST_F(DeviceRecordTest, ARecordNothingHoldsIsLetGo) {
    std::weak_ptr<DeviceRecord> former = device;
    device.reset();
    EXPECT_TRUE(former.expired());
    for (int reload = 0; reload < 50; ++reload) {
        std::vector<std::shared_ptr<DeviceRecord>> list;
        for (int row = 0; row < 40; ++row) list.push_back(SharedRecords::device(std::to_string(reload * 100 + row)));
    }
    EXPECT_LE(SharedRecords::kept(), 80u);
}

// A save refused in one session and made again, and taken, in the next: the end knows the newer
// choice replaced the older, though the record was let go between the sessions.
TEST_F(DeviceRecordTest, AChoiceMadeAgainAfterASignInReplacesTheRefusedOne) {
    ChangeLedger::reset();
    const auto save = [](Change::Outcome outcome) {
        return [outcome](SaveSequence::Done done) {
            const auto change = ChangeLedger::current();
            change->answered(change->sending("upTerInfo"), outcome);
            done();
        };
    };
    SharedRecords::signIn("demo");
    SharedRecords::device(kSn)->saves("deviceInfo").submit("upTerInfo", "小电驴: name 甲", save(Change::Outcome::refused));
    EXPECT_EQ(ChangeLedger::unheld().size(), 1u);
    device.reset();
    SharedRecords::signIn("demo");
    SharedRecords::device(kSn)->saves("deviceInfo").submit("upTerInfo", "小电驴: name 乙", save(Change::Outcome::taken));
    EXPECT_TRUE(ChangeLedger::unheld().empty());
    ChangeLedger::reset();
}

}  // namespace
}  // namespace tracker
