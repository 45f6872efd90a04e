#include "shell/InputLines.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/ProgramEndInput.h"

namespace tracker::shell {
namespace {

// A line far past the cap costs no more than the cap: it comes once, as its head, as soon as it
// passes the cap, and the lines after it come whole.
TEST(InputLinesTest, ALineWithoutAnEndIsHandedOnAsItsHeadAndTheRestDropped) {
    support::InputPipe input;
    InputLines lines(input.reading());
    const std::string overlong(1024 * 1024, 'x');
    std::thread writer([&] {
        input.write("show\n" + overlong + "\nback\nmore");
        input.closeWriting();
    });
    EXPECT_EQ(lines.next(), "show");
    const auto head = lines.next();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->size(), InputLines::kMostLineBytes + 1);
    EXPECT_EQ(lines.next(), "back");
    EXPECT_EQ(lines.next(), "more");
    EXPECT_EQ(lines.next(), std::nullopt);
    EXPECT_TRUE(lines.ended());
    writer.join();
}

TEST(InputLinesTest, ALineOfTheCapComesWhole) {
    support::InputPipe input;
    InputLines lines(input.reading());
    const std::string longest(InputLines::kMostLineBytes, 'y');
    input.write(longest + "\nshow\n");
    EXPECT_EQ(lines.next(), longest);
    EXPECT_EQ(lines.next(), "show");
}

}  // namespace
}  // namespace tracker::shell
