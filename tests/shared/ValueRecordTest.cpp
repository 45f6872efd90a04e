/*
 * Checks ValueRecord's ordering rules, where each read, save and answer is placed by a
 * RecordTicket taken from recordTicket() at the moment its request would go out. The fixture
 * watches the record, copying every value it is shown into drawn, and then reads "stored" as the
 * value the service holds. Each test takes tickets in a set order, then delivers reads, confirms
 * and putBacks in a different order. It checks value() and drawn to show which answers are
 * accepted and which are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/ValueRecord.h"

namespace tracker {
namespace {

// Each step happens at its own point in the order; a read or save carries the point it went out at.
class ValueRecordTest : public ::testing::Test {
protected:
    ValueRecord<std::string> record;
    std::string drawn;
    platform::Observation watch;
    void SetUp() override {
        // The Observation is kept in a member, so it lasts for the whole fixture. The lambda
        // writes every value the record shows into drawn.
        watch = record.watch([this](const std::string& value) { drawn = value; });
        // A fresh ticket makes "stored" the baseline: it is the value a failed save falls back to.
        record.read(recordTicket(), "stored");
    }
};

TEST_F(ValueRecordTest, ALateReadAskedBeforeTheChangeNeverUndoesIt) {
    // This ticket is taken before the change, so it stands for a read that was sent before the
    // user typed.
    const RecordTicket asked = recordTicket();
    record.change("typed");
    const RecordTicket sent = recordTicket();
    // Returns false because the read is older than a change still in flight, and the value stays
    // "typed".
    EXPECT_FALSE(record.read(asked, "stored")) << "answered while the save is on its way";
    record.confirm(sent, "typed");
    EXPECT_FALSE(record.read(asked, "stored")) << "answered after the save was taken";
    EXPECT_EQ(record.value(), "typed");
    EXPECT_EQ(drawn, "typed");
    // A ticket taken after the confirm is newer than every save, so its read is accepted and
    // drawn.
    EXPECT_TRUE(record.read(recordTicket(), "elsewhere")) << "a read asked afterwards is news";
    EXPECT_EQ(drawn, "elsewhere");
}

// A save of several steps: a read asked while its later steps were out may have been served before
// the service took it, and answers after the last step did.
TEST_F(ValueRecordTest, AReadAskedBeforeTheLastStepAnsweredNeverUndoesTheSave) {
    record.change("chosen");
    const RecordTicket sent = recordTicket();
    // The read goes out after the save. It is still refused, because its answer may have been
    // served before the service applied the save.
    const RecordTicket asked = recordTicket();
    record.confirm(sent, "chosen");
    EXPECT_FALSE(record.read(asked, "stored"));
    EXPECT_EQ(drawn, "chosen");
    EXPECT_TRUE(record.read(recordTicket(), "elsewhere")) << "a read asked afterwards is news";

    record.change("first");
    const RecordTicket first = recordTicket();
    record.change("second");
    // Confirming "first" while "second" is still pending must not replace what is shown.
    record.confirm(first, "first");
    EXPECT_EQ(drawn, "second") << "a change made since stays shown";
}

// The service may serve a read asked while a save is on its way before it applies the save.
TEST_F(ValueRecordTest, AReadAskedWhileASaveIsOnItsWayNeverUndoesItWhicheverAnswersFirst) {
    for (const bool readFirst : {true, false}) {
        record.change("typed");
        const RecordTicket sent = recordTicket();
        const RecordTicket asked = recordTicket();
        // In this order the return value is not checked; only drawn shows that the save was not
        // undone.
        if (readFirst) record.read(asked, "stored");
        record.confirm(sent, "typed");
        if (!readFirst) {
            EXPECT_FALSE(record.read(asked, "stored"));
        }
        EXPECT_EQ(drawn, "typed") << (readFirst ? "read first" : "save first");
        // Brings the record back to "stored" with a new ticket, so the second pass starts from the
        // same state.
        record.read(recordTicket(), "stored");
    }
}

TEST_F(ValueRecordTest, OfTwoReadsTheNewerStands) {
    // Both tickets are taken before either answer arrives. The newer answers first, and the older
    // arrives late and is refused.
    const RecordTicket older = recordTicket();
    const RecordTicket newer = recordTicket();
    EXPECT_TRUE(record.read(newer, "new"));
    EXPECT_FALSE(record.read(older, "old"));
    EXPECT_EQ(record.value(), "new");
}

TEST_F(ValueRecordTest, AFailedSavePutsBackWhatStoodOrWhatANewerReadFound) {
    record.change("typed");
    const RecordTicket sent = recordTicket();
    // Returns true because this was the only save open, and the record goes back to the baseline
    // "stored".
    EXPECT_TRUE(record.putBack(sent));
    EXPECT_EQ(drawn, "stored");
    EXPECT_FALSE(record.putBack(sent)) << "nothing open any more";

    record.change("typed");
    const RecordTicket again = recordTicket();
    // The read is accepted but not shown while the change is pending. It replaces "stored" as what
    // a failure returns to.
    EXPECT_TRUE(record.read(recordTicket(), "elsewhere")) << "asked after the change: what a failure goes back to";
    EXPECT_EQ(drawn, "typed") << "the change stays shown";
    EXPECT_TRUE(record.putBack(again));
    EXPECT_EQ(record.value(), "elsewhere");
}

TEST_F(ValueRecordTest, AnOlderSaveNeitherUndoesNorPutsBackANewerChange) {
    record.change("first");
    const RecordTicket first = recordTicket();
    record.change("second");
    const RecordTicket second = recordTicket();
    // Returns false because a newer change is still open, and putting back the older save must not
    // hide "second".
    EXPECT_FALSE(record.putBack(first));
    EXPECT_EQ(record.value(), "second");
    record.confirm(first, "first");
    EXPECT_EQ(record.value(), "second") << "the newer change stays shown";
    // The failed newer save falls back to "first", the last value the service confirmed, and not
    // to the original "stored".
    EXPECT_TRUE(record.putBack(second));
    EXPECT_EQ(record.value(), "first") << "back to what the service took";
}

TEST_F(ValueRecordTest, AnyNumberOfRefusedSavesEndsWhereTheServiceIs) {
    // Off and on again before either answer; both refused, in either order.
    for (const bool firstAnswersFirst : {true, false}) {
        record.change("off");
        const RecordTicket first = recordTicket();
        record.change("stored");
        const RecordTicket second = recordTicket();
        // The return values are ignored. Whatever order the two refusals come in, the record must
        // end at the baseline.
        record.putBack(firstAnswersFirst ? first : second);
        record.putBack(firstAnswersFirst ? second : first);
        EXPECT_EQ(record.value(), "stored") << "never a value the service did not hold";
        EXPECT_EQ(drawn, "stored");
    }
}

TEST_F(ValueRecordTest, AnOlderSaveTakenAfterANewerOneFailedIsWhatTheServiceHolds) {
    record.change("first");
    const RecordTicket first = recordTicket();
    record.change("second");
    const RecordTicket second = recordTicket();
    EXPECT_TRUE(record.putBack(second));
    EXPECT_EQ(record.value(), "stored");
    // Confirming the older save after the newer one was refused makes "first" both the value and
    // what is drawn.
    record.confirm(first, "first");
    EXPECT_EQ(record.value(), "first");
    EXPECT_EQ(drawn, "first");

    record.change("third");
    const RecordTicket third = recordTicket();
    record.change("fourth");
    const RecordTicket fourth = recordTicket();
    record.confirm(fourth, "fourth");
    // The older confirm arrives after the newer one and leaves "fourth" in place.
    record.confirm(third, "third");
    EXPECT_EQ(record.value(), "fourth") << "the newer save taken stands";
}

}  // namespace
}  // namespace tracker
