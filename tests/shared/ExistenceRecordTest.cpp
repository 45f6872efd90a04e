/*
 * Checks ExistenceRecord, which settles whether something is held from reads and saves that each
 * carry a RecordTicket point. A use queued with whenKnown is answered only once no read asked is
 * still out. A failed read tells nothing, a taken save outranks any read asked before it, and of
 * two reads the newer stands whatever order their answers arrive in.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shared/ExistenceRecord.h"

namespace tracker {
namespace {

// Each read or save carries the point it went out at; `uses` notes what each waiting use was given.
class ExistenceRecordTest : public ::testing::Test {
protected:
    ExistenceRecord record;
    std::vector<std::optional<bool>> uses;
    void use() {
        record.whenKnown([this](std::optional<bool> held) { uses.push_back(held); });
    }
    // Notes on the record that a read went out, then takes the ticket that read will carry.
    RecordTicket ask() {
        record.asked();
        return recordTicket();
    }
};

TEST_F(ExistenceRecordTest, AUseWaitsForTheReadOnItsWayAndFailsWhereNoneTells) {
    const RecordTicket failing = ask();
    const RecordTicket telling = ask();
    use();
    // The failed read has ended, but the telling read is still out, so the use keeps waiting.
    record.read(failing, std::nullopt);
    EXPECT_TRUE(uses.empty()) << "a read is still on its way";
    record.read(telling, false);
    EXPECT_EQ(uses, (std::vector<std::optional<bool>>{false}));

    ExistenceRecord unknown;
    const RecordTicket asked = recordTicket();
    unknown.asked();
    unknown.whenKnown([this](std::optional<bool> held) { uses.push_back(held); });
    unknown.read(asked, std::nullopt);
    EXPECT_EQ(uses.back(), std::nullopt) << "every read ended without telling";
    // With no read out, this use is answered at once with nullopt, leaving uses as false, nullopt,
    // nullopt.
    unknown.whenKnown([this](std::optional<bool> held) { uses.push_back(held); });
    EXPECT_EQ(uses.size(), 3u) << "nothing to wait for";
}

TEST_F(ExistenceRecordTest, ATakenSaveHoldsTheRecordWhateverAnOlderReadSays) {
    record.read(ask(), false);
    const RecordTicket before = ask();
    const RecordTicket sent = recordTicket();
    // The read asked before the save answers before or after the save is taken.
    for (const bool readFirst : {true, false}) {
        // Each pass works on its own copy, so the order tried first leaves the record untouched
        // for the second.
        ExistenceRecord fresh = record;
        if (readFirst) fresh.read(before, false);
        fresh.saved(sent);
        if (!readFirst) fresh.read(before, false);
        EXPECT_EQ(fresh.held(), true) << readFirst;
    }
    record.saved(sent);
    record.read(ask(), false);
    EXPECT_EQ(record.held(), false) << "a read asked after the save is news";

    const RecordTicket older = ask();
    const RecordTicket newer = ask();
    record.read(newer, true);
    record.read(older, false);
    EXPECT_EQ(record.held(), true) << "of two reads the newer stands";
}

}  // namespace
}  // namespace tracker
