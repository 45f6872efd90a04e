#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "standin/RequestReader.h"

namespace tracker::standin {
namespace {

using Progress = RequestReader::Progress;

// The requests read out of `bytes` handed over in pieces of `piece` bytes.
std::vector<ReceivedRequest> readInPieces(std::string_view bytes, std::size_t piece, std::vector<bool>& closeWanted) {
    RequestReader reader;
    std::vector<ReceivedRequest> requests;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        Progress progress = reader.add(bytes.substr(at, piece));
        while (progress == Progress::Complete) {
            bool close = false;
            requests.push_back(reader.take(close));
            closeWanted.push_back(close);
            progress = reader.add({});
        }
        EXPECT_NE(progress, Progress::Refused);
    }
    EXPECT_FALSE(reader.started());
    return requests;
}

// However the bytes of requests one after another are split, each is read once and whole: its
// path decoded, its query as sent, its body as long as it says.
TEST(StandinRequestReader, ReadsEachRequestHoweverItsBytesAreSplit) {
    const std::string bytes =
        "POST /a%20b?x=%41&y HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello"
        "\r\nGET /second HTTP/1.1\r\nConnection: close\r\n\r\n"
        "GET /old HTTP/1.0\r\n\r\n";
    for (const std::size_t piece : {bytes.size(), std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE(piece);
        std::vector<bool> closeWanted;
        const auto requests = readInPieces(bytes, piece, closeWanted);
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/a b");
        EXPECT_EQ(requests[0].query, "x=%41&y");
        EXPECT_EQ(requests[0].body, "hello");
        EXPECT_EQ(requests[0].headers, (HeaderList{{"Host", "h"}, {"Content-Length", "5"}}));
        EXPECT_EQ(requests[1].path, "/second");
        EXPECT_EQ(closeWanted, (std::vector<bool>{false, true, true}));
    }
    // A client that waits for "100 Continue" before its body is told to go on, once.
    RequestReader reader;
    EXPECT_EQ(reader.add("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"), Progress::Partial);
    EXPECT_TRUE(reader.takeContinueWish());
    EXPECT_FALSE(reader.takeContinueWish());
    EXPECT_EQ(reader.add("ok"), Progress::Complete);
}

// A head or body past its bound, a body of a form it does not read and a request line that is
// none are refused with the status that says so, at once, not after the rest has come.
TEST(StandinRequestReader, RefusesWhatItWillNotRead) {
    struct Case {
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nX: " + std::string(70 * 1024, 'x'), 431},
        {"POST / HTTP/1.1\r\nContent-Length: 9000000\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"HELLO\r\n\r\n", 400},
        {"GET / SMTP\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n folded\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 60));
        RequestReader reader;
        EXPECT_EQ(reader.add(c.bytes), Progress::Refused);
        EXPECT_EQ(reader.refusal(), c.status);
    }
}

}  // namespace
}  // namespace tracker::standin
