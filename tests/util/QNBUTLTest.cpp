/*
 * Exercises the QNBUTL helpers: text checks and conversions, validators, time texts, device and
 * file queries, view factories and toasts, and image drawing. Time tests pin the phone's zone to
 * Shanghai and script the Date header that feeds the internet clock. Device and file tests install
 * a FixedDeviceInfo process-wide, and the screen tests run on a key-window fixture with a
 * controllable run loop. Each test that installs global state clears it again, so tests do not
 * depend on their order.
 */
#include "util/QNBUTL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/RunLoop.h"
#include "platform/kits/DeviceInfo.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "util/SystemUtil.h"
#include "support/ServiceFixtures.h"
#include "support/KeyWindowFixture.h"
#include "support/TempFolder.h"

namespace tracker {
namespace {

// isEmptyStr and trim take a value of any type. A missing value, a null, or a value that is not
// text counts as empty, and trim turns it into "".
TEST(QNBUTL, IsEmptyStrAndTrimOfAnyValue) {
    EXPECT_TRUE(QNBUTL::isEmptyStr(std::optional<std::string>()));
    EXPECT_TRUE(QNBUTL::isEmptyStr(nullptr));
    EXPECT_TRUE(QNBUTL::isEmptyStr(42));  // not a text
    EXPECT_TRUE(QNBUTL::isEmptyStr(3.5));
    EXPECT_EQ(QNBUTL::trim(42), "");
    EXPECT_EQ(QNBUTL::trim(std::optional<std::string>()), "");
    EXPECT_EQ(QNBUTL::trim(nullptr), "");

    struct Case {
        std::string text;
        bool empty;
        std::string trimmed;
    };
    // Line breaks, tabs and the ideographic space all count as blank, while "0" is ordinary text
    // and is not empty.
    const Case cases[] = {
        {"", true, ""},
        {"   \n", true, ""},
        {"\t\r\n \xE3\x80\x80", true, ""},  // ideographic space
        {"0", false, "0"},
        {" a b \n", false, "a b"},
        {"中文", false, "中文"},
    };
    // Each case goes through the std::string, optional and C-string forms, so every overload has
    // to agree.
    for (const auto& c : cases) {
        EXPECT_EQ(QNBUTL::isEmptyStr(c.text), c.empty) << c.text;
        EXPECT_EQ(QNBUTL::isEmptyStr(std::optional<std::string>(c.text)), c.empty) << c.text;
        EXPECT_EQ(QNBUTL::isEmptyStr(c.text.c_str()), c.empty) << c.text;
        EXPECT_EQ(QNBUTL::trim(c.text), c.trimmed) << c.text;
    }
}

TEST(QNBUTL, ValidatorsAndCounters) {
    // Dots, underscores, percent, plus and hyphen are accepted in the address. A one-letter or
    // six-letter top-level part is refused, and so is a trailing blank.
    EXPECT_TRUE(QNBUTL::isValidateEmail("a.b_c%d+e-f@x-y.example.com"));
    EXPECT_FALSE(QNBUTL::isValidateEmail("a@b.c"));
    EXPECT_FALSE(QNBUTL::isValidateEmail("a@b.museum"));
    EXPECT_FALSE(QNBUTL::isValidateEmail("a@b.com "));

    // Each listed character, including the full-width forms, is refused inside a user name and
    // also as a whole password.
    for (std::string refused : {"@", "\\", ".", "+", "-", "%", "#", "!", "`", "*", "^", "[", "]", " ", ";", ":", "$",
                                "&", "！", "；", "?"}) {
        EXPECT_FALSE(QNBUTL::isValidateUserName("ab" + refused + "c")) << refused;
        EXPECT_FALSE(QNBUTL::isValidatePassword(refused)) << refused;
    }
    EXPECT_TRUE(QNBUTL::isValidateUserName("张三_2024"));
    // Chinese characters, digits and the underscore pass the user-name check, and an empty
    // password passes too.
    EXPECT_TRUE(QNBUTL::isValidatePassword(""));

    struct IntCase {
        std::string text;
        bool pure;
    };
    // Leading blanks and a sign are accepted. An empty text, a lone sign, trailing letters, a
    // decimal point or a trailing blank makes the text impure.
    const IntCase ints[] = {{"123", true}, {"  -7", true}, {"+0", true}, {"", false}, {"-", false},
                            {"12a", false}, {"1.5", false}, {"12 ", false}};
    for (const auto& c : ints) EXPECT_EQ(QNBUTL::isPureInt(c.text), c.pure) << c.text;

    // As these cases show, 中 weighs two and each ASCII character weighs one, blanks and tabs
    // included. Yet a text made only of blanks counts zero, and "ab 中" comes to 1+1+1+2 = 5.
    EXPECT_EQ(QNBUTL::wordCount("ab 中"), 5);
    EXPECT_EQ(QNBUTL::wordCount("   "), 0);
    EXPECT_EQ(QNBUTL::wordCount("\t中\t"), 4);
    EXPECT_EQ(QNBUTL::wordCount(""), 0);
}

TEST(QNBUTL, TextConversions) {
    // A pair with no '=' or with two '=' is dropped. A repeated key keeps its last value, and an
    // empty key or empty value is kept.
    EXPECT_EQ(QNBUTL::parseUrlString("a=1&b&c=2=3"), (std::map<std::string, std::string>{{"a", "1"}}));
    EXPECT_EQ(QNBUTL::parseUrlString("a=1&a=2&=x&y="),
              (std::map<std::string, std::string>{{"", "x"}, {"a", "2"}, {"y", ""}}));

    // Letters and '~' pass through unchanged. Reserved punctuation, blanks and control characters
    // are escaped, and non-ASCII text is escaped byte by byte over its UTF-8 form.
    EXPECT_EQ(QNBUTL::percentEscapesWithString("a=b,c!$&'()*+;@?\n\"<>#\t :/~中\xEF\xBF\xBC"),
              "a%3Db%2Cc%21%24%26%27%28%29%2A%2B%3B%40%3F%0A%22%3C%3E%23%09%20%3A%2F~%E4%B8%AD%EF%BF%BC");

    // Elements are joined with commas, and an empty element still leaves its own field, as in
    // "1,,b".
    EXPECT_EQ(QNBUTL::ArrayToJsonText({}), "");
    EXPECT_EQ(QNBUTL::ArrayToJsonText({"1", "", "b"}), "1,,b");
    const std::vector<nlohmann::json> records = {
        {{"id", "7"}, {"car", {{"sn", 35}}}}, {{"other", "x"}}, {{"id", "9"}, {"car", "none"}}};
    // A record that lacks the key path, or one where the path runs into a non-object such as
    // "none", gives an empty field. A number such as 35 is printed without quotes.
    EXPECT_EQ(QNBUTL::arrarTojsonText(records, "id"), "7,,9");
    EXPECT_EQ(QNBUTL::arrarTojsonText(records, "car.sn"), "35,,");
    // With no key path each element itself is joined.
    const std::vector<nlohmann::json> plain = {"a", 2, nullptr, {{"k", "v"}}};
    // A string element is printed without quotes, a null gives an empty field, and an object is
    // printed as compact JSON. An empty key path behaves like no key path.
    EXPECT_EQ(QNBUTL::arrarTojsonText(plain, std::nullopt), "a,2,,{\"k\":\"v\"}");
    EXPECT_EQ(QNBUTL::arrarTojsonText(plain, ""), QNBUTL::arrarTojsonText(plain, std::nullopt));

    // Gives nullopt both for a null pointer and for bytes that are not valid UTF-8.
    EXPECT_EQ(QNBUTL::charToNSString(nullptr), std::nullopt);
    EXPECT_EQ(QNBUTL::charToNSString("中文"), "中文");
    EXPECT_EQ(QNBUTL::charToNSString("\xFF"), std::nullopt);
}

TEST(QNBUTL, ConstrainStringCutsToTheWidth) {
    const auto font = platform::ui::Font::system(14);
    // A missing text, an empty text or a zero width each gives nullopt, and text that already fits
    // comes back unchanged.
    EXPECT_EQ(QNBUTL::constrainString(std::nullopt, font, 100), std::nullopt);
    EXPECT_EQ(QNBUTL::constrainString("", font, 100), std::nullopt);
    EXPECT_EQ(QNBUTL::constrainString("abc", font, 0), std::nullopt);
    EXPECT_EQ(QNBUTL::constrainString("abc", font, 1000), "abc");

    const auto cut = QNBUTL::constrainString("中文中文中文中文中文中文中文中文", font, 50);
    ASSERT_TRUE(cut);
    ASSERT_TRUE(cut->ends_with("..."));
    const auto prefix = cut->substr(0, cut->size() - 3);
    EXPECT_FALSE(prefix.empty());
    EXPECT_LT(prefix.size(), std::string("中文中文中文中文中文中文中文中文").size());
    // Each of these characters takes three bytes in UTF-8, so a length that divides by three shows
    // the cut fell between characters.
    EXPECT_EQ(prefix.size() % 3, 0u) << "cut inside a character";
}

TEST(QNBUTL, AgoTextsByMagnitude) {
    struct Case {
        long long seconds;
        std::string text;
    };
    // Under 60 seconds in either direction gives 刚刚. The units then step at 60 s, 3600 s, 86400 s
    // and 2592000 s (30 days). Larger negative values keep their minus sign, for example -3600
    // gives "-1小时前".
    const Case cases[] = {
        {0, "刚刚"},          {59, "刚刚"},         {-59, "刚刚"},          {60, "1分钟前"},
        {3599, "59分钟前"},   {3600, "1小时前"},    {86399, "23小时前"},    {86400, "1天前"},
        {2591999, "29天前"},  {2592000, "1个月前"}, {-60, "-1分钟前"},      {-3600, "-1小时前"},
        {-86400, "-1天前"},   {-2592000, "-1个月前"},
    };
    for (const auto& c : cases) EXPECT_EQ(QNBUTL::timeInterValAgoToStringSinceNow(c.seconds), c.text) << c.seconds;
    // Seconds are shown as zero-padded minutes and seconds: 125 is 2 minutes and 5 seconds, which
    // gives "02:05".
    EXPECT_EQ(QNBUTL::formatVoiceTime(0), "00:00");
    EXPECT_EQ(QNBUTL::formatVoiceTime(125), "02:05");
}

TEST(QNBUTL, ZodiacSignsChangeOnTheirFirstDay) {
    struct Case {
        std::string birthday, sign;
    };
    // The sign changes on its first day: 19 January still gives 摩羯座, while 20 January gives 水瓶座. A
    // thirteenth month, an empty text or a bare year gives "".
    const Case cases[] = {
        {"1990-01-19", "摩羯座"}, {"1990-01-20", "水瓶座"}, {"2001-12-21", "射手座"}, {"2001-12-22", "摩羯座"},
        {"1990-10-24", "天蝎座"}, {"1990-13-01", ""},       {"", ""},                 {"1990", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QNBUTL::getConstellationWithBirthday(c.birthday), c.sign) << c.birthday;
}

// The phone in a pinned zone and an internet clock answered by a scripted time server.
class QNBUTLClock : public testing::ScriptedServiceFixture {
protected:
    void SetUp() override {
        ScriptedServiceFixture::SetUp();
        // Pinning the zone makes the date conversions below repeatable on any machine.
        SystemUtil::setLocalTimeZone("Asia/Shanghai");
    }
    void TearDown() override {
        // The zone is reset before the base fixture tears down, which is the reverse of the set-up
        // order.
        SystemUtil::setLocalTimeZone(std::nullopt);
        ScriptedServiceFixture::TearDown();
    }
    // The time server says `header`; the clock's "now" is that moment plus 8 hours.
    void serverDate(std::string header) {
        support::Answer answer;
        answer.contentType = "text/html";
        answer.headers = {{"Date", std::move(header)}};
        http->respondAlways("", answer);
    }
    // Turns a UTC calendar day and hour into milliseconds since the epoch, so ms(2024, 3, 14, 16)
    // is 16:00 UTC on 14 March.
    static long long ms(int y, unsigned m, unsigned d, int hour = 0) {
        const std::chrono::sys_seconds t = std::chrono::sys_days(std::chrono::year(y) / m / d) + std::chrono::hours(hour);
        return t.time_since_epoch().count() * 1000;
    }
};

TEST_F(QNBUTLClock, PhoneZoneConversions) {
    // Midnight in Shanghai is 16:00 UTC the day before.
    EXPECT_EQ(QNBUTL::convertDateStringToNumber("2024-03-15"), ms(2024, 3, 14, 16));
    // An impossible day such as 30 February, or a different layout, gives 0 instead of a time.
    EXPECT_EQ(QNBUTL::convertDateStringToNumber("2024-02-30"), 0);
    EXPECT_EQ(QNBUTL::convertDateStringToNumber("15/03/2024"), 0);
    EXPECT_EQ(QNBUTL::convertDateStringToNSDate("2024-03-15")->time_since_epoch().count() * 1000, ms(2024, 3, 14, 16));
    // Adding 999 ms stays within the same second. The text is in the phone's zone, so 16:00 UTC
    // becomes midnight on the 15th.
    EXPECT_EQ(QNBUTL::timeIntervalToString(ms(2024, 3, 14, 16) + 999, "yyyy/MM/dd HH:mm:ss"), "2024/03/15 00:00:00");
    EXPECT_EQ(QNBUTL::getConstellationWithTimeInterval(ms(2024, 1, 19, 16)), "水瓶座");  // 20 January in Shanghai
}

TEST_F(QNBUTLClock, InternetClockOperations) {
    // now = 2024-03-15 10:00:00 (the header in the phone's zone, plus 8 hours, plus the zone).
    serverDate("Fri, 15 Mar 2024 02:00:00 GMT");
    const long long now = ms(2024, 3, 15, 10);
    // 61 seconds before the internet clock's now gives one minute.
    EXPECT_EQ(QNBUTL::timeInterValAgoToString(now - 61 * 1000), "1分钟前");
    // 31 days back gives the month text, and this function spells it "1月前".
    EXPECT_EQ(QNBUTL::timeInterValAgoToString(now - 31LL * 86400 * 1000), "1月前");
    // A zero second argument measures against the internet clock's now. Two days and 5 ms back
    // counts as 2 whole days.
    EXPECT_EQ(QNBUTL::daysIntervalForTimeIntervalSince(now - 2 * 86400 * 1000 - 5, 0), 2);
    // When both times are given, the count is between them: 1 to 10 January gives 9 days.
    EXPECT_EQ(QNBUTL::daysIntervalForTimeIntervalSince(ms(2024, 1, 10), ms(2024, 1, 1)), 9);
}

TEST_F(QNBUTLClock, AgeCountsWhetherTheBirthdayHasComeThisYear) {
    serverDate("Fri, 15 Mar 2024 02:00:00 GMT");  // today is 2024-03-15 by the internet clock
    struct Case {
        std::string birthday;
        std::optional<int> age;
    };
    // A birthday on or before 15 March counts the full 24 years, and a later one counts one year
    // fewer. An empty or malformed birthday gives 0, not nullopt.
    const Case cases[] = {
        {"2000-03-15", 24}, {"2000-03-14", 24}, {"2000-03-16", 23}, {"2000-02-20", 24},
        {"2000-04-01", 23}, {"", 0},            {"2000-03", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(QNBUTL::calculateAgeForString(c.birthday), c.age) << c.birthday;
}

TEST_F(QNBUTLClock, NoInternetClockNoAnswer) {
    // No Date header is scripted here, so the internet clock has no time and each call returns
    // nullopt.
    EXPECT_EQ(QNBUTL::timeInterValAgoToString(0), std::nullopt);
    EXPECT_EQ(QNBUTL::calculateAgeForString("2000-03-15"), std::nullopt);
    EXPECT_EQ(QNBUTL::daysIntervalForTimeIntervalSince(0, 0), std::nullopt);
}

TEST_F(QNBUTLClock, IntervalSinceNowAgainstThePhoneClock) {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    // Builds the date text in the phone's pinned zone, the same form intervalSinceNow reads back.
    auto text = [](std::chrono::sys_seconds moment) {
        return QNBUTL::timeIntervalToString(moment.time_since_epoch().count() * 1000, "yyyy-MM-dd HH:mm:ss");
    };
    // The extra 10 seconds keep each case well inside its unit, so a turn of the clock during the
    // call cannot change the text.
    EXPECT_EQ(QNBUTL::intervalSinceNow(text(now - std::chrono::minutes(5) - std::chrono::seconds(10))), "5分钟前");
    EXPECT_EQ(QNBUTL::intervalSinceNow(text(now - std::chrono::hours(1) - std::chrono::seconds(10))), "1小时前");
    EXPECT_EQ(QNBUTL::intervalSinceNow(text(now - std::chrono::hours(24) - std::chrono::seconds(10))), "1天前");
    // Text that does not parse as a date gives an empty string.
    EXPECT_EQ(QNBUTL::intervalSinceNow("not a date"), "");

    // The boundaries to the second: exactly one hour and exactly one day fall in the larger unit.
    // The phone's clock runs on, so a case counts only when the second did not turn meanwhile.
    const struct {
        std::chrono::seconds ago;
        const char* text;
    } boundaries[] = {
        {std::chrono::seconds(3599), "59分钟前"},
        {std::chrono::seconds(3600), "1小时前"},
        {std::chrono::seconds(86399), "23小时前"},
        {std::chrono::seconds(86400), "1天前"},
    };
    for (const auto& b : boundaries) {
        bool checked = false;
        // Up to five tries. A try counts only if the phone's second did not change across the
        // call, because otherwise "now" may differ by one second and shift the boundary.
        for (int attempt = 0; attempt < 5 && !checked; ++attempt) {
            const auto before = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
            const std::string shown = QNBUTL::intervalSinceNow(text(before - b.ago));
            if (std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) != before) continue;
            EXPECT_EQ(shown, b.text) << b.ago.count();
            checked = true;
        }
        // Fails when every try saw the second turn, instead of passing without having checked
        // anything.
        EXPECT_TRUE(checked) << b.ago.count();
    }
}

TEST(QNBUTLDevice, QueriesReadTheDeviceFacts) {
    auto facts = std::make_shared<platform::kits::FixedDeviceInfo>();
    facts->model = "iPhone4,1";
    facts->interfaces = {{"lo", "127.0.0.1", std::nullopt, true},
                         {"en0", std::nullopt, std::array<std::uint8_t, 6>{0x00, 0x1a, 0x2B, 0xff, 0x04, 0x50}, false}};
    // The device facts are process-wide and are cleared at the end of this test.
    platform::kits::installDeviceInfo(facts);

    // The loopback interface's address does not count, and en0 has none of its own, so this is
    // false.
    EXPECT_FALSE(QNBUTL::isWiFI());  // en0 has no IPv4 address
    // The interface's six hardware bytes are shown as lowercase hex with no separators.
    EXPECT_EQ(QNBUTL::macAddress(), "001a2bff0450");
    EXPECT_EQ(QNBUTL::platform(), "iPhone4,1");
    EXPECT_EQ(QNBUTL::IOSplatform(), 5);
    facts->model = "iPod1,1";
    // The first result is kept, so changing the model afterwards has no effect on it.
    EXPECT_EQ(QNBUTL::IOSplatform(), 5) << "kept from the first call";

    facts->interfaces = {{"en1", "192.0.2.7", std::nullopt, false}};
    EXPECT_TRUE(QNBUTL::isWiFI());
    // No interface now carries a hardware address, so the MAC is nullopt while the IPv4 address on
    // en1 makes isWiFI true.
    EXPECT_EQ(QNBUTL::macAddress(), std::nullopt);
    platform::kits::installDeviceInfo(nullptr);
}

TEST(QNBUTLFiles, DocumentsFolderAndFileSize) {
    const support::TempFolder scratch;
    const auto& home = scratch.path();
    auto facts = std::make_shared<platform::kits::FixedDeviceInfo>();
    facts->home = home.string();
    platform::kits::installDeviceInfo(facts);

    // The Documents folder is derived from the installed home path.
    EXPECT_EQ(QNBUTL::getDocumentFolderPath(), (home / "Documents").string());
    std::ofstream(home / "five") << "12345";
    EXPECT_EQ(QNBUTL::fileSizeAtPath((home / "five").string()), 5u);
    // A missing path gives 0, and so does a folder.
    EXPECT_EQ(QNBUTL::fileSizeAtPath((home / "missing").string()), 0u);
    EXPECT_EQ(QNBUTL::fileSizeAtPath(home.string()), 0u) << "a folder is no file";

    platform::kits::installDeviceInfo(nullptr);
}

}  // namespace
}  // namespace tracker

namespace tracker {
namespace {

using QNBUTLScreen = support::KeyWindowFixture;

TEST_F(QNBUTLScreen, AlertToastsOneAfterTheOther) {
    // The second alert waits in the pending queue while the first is shown.
    QNBUTL::alert("设备不在线");
    QNBUTL::alert("请稍后");
    ASSERT_NE(platform::ui::Toast::current(), nullptr);
    EXPECT_EQ(platform::ui::Toast::current()->text(), "设备不在线");
    EXPECT_EQ(platform::ui::Toast::pending(), std::deque<std::string>{"请稍后"});
    // Only after the default duration has passed and the loop has gone idle does the queued text
    // come up.
    loop->advance(platform::ui::Toast::kDefaultDuration);
    loop->runUntilIdle();
    ASSERT_NE(platform::ui::Toast::current(), nullptr);
    EXPECT_EQ(platform::ui::Toast::current()->text(), "请稍后");
}

TEST_F(QNBUTLScreen, ViewFactories) {
    int taps = 0;
    // The factory sets the frame, title and background and gives the title a system font of size
    // 16.
    auto button = QNBUTL::creatButtonWithTilte("确定", {1, 2, 3, 4}, [&](platform::ui::Control&) { ++taps; }, "bg");
    EXPECT_EQ(button->frame(), (platform::ui::Rect{1, 2, 3, 4}));
    EXPECT_EQ(button->currentTitle(), "确定");
    EXPECT_EQ(button->currentBackgroundImage(), "bg");
    EXPECT_EQ(button->titleFont(), platform::ui::Font::system(16));
    button->sendActions(platform::ui::ControlEvent::TouchDown);
    button->sendActions(platform::ui::ControlEvent::TouchUpInside);
    // Only TouchUpInside runs the action, so the TouchDown before it leaves the count at one.
    EXPECT_EQ(taps, 1);

    auto parent = std::make_shared<platform::ui::View>();
    auto a = std::make_shared<platform::ui::View>();
    auto b = std::make_shared<platform::ui::View>();
    // Views are added in order until the first null, so b after the null is never attached.
    QNBUTL::setView(parent, {a, nullptr, b});
    EXPECT_EQ(parent->subviews(), std::vector<std::shared_ptr<platform::ui::View>>{a}) << "the list ends at no value";
    // With no parent, nothing is added and b keeps no superview.
    QNBUTL::setView(nullptr, {b});
    EXPECT_EQ(b->superview(), nullptr);

    auto plain = QNBUTL::creatLabelWithFont(std::nullopt, std::nullopt, std::nullopt, platform::ui::TextAlignment::Left, {});
    // When fonts and colours are omitted, the label gets a clear background and black text.
    EXPECT_EQ(plain->backgroundColor(), platform::ui::Color::clear());
    EXPECT_EQ(plain->textColor(), platform::ui::Color::black());
    auto styled = QNBUTL::creatLabelWithFont(platform::ui::Font::system(12), platform::ui::Color::white(),
                                             platform::ui::Color::gray(), platform::ui::TextAlignment::Center, {});
    EXPECT_EQ(styled->font(), platform::ui::Font::system(12));
    EXPECT_EQ(styled->textAlignment(), platform::ui::TextAlignment::Center);

    const auto back = QNBUTL::createBackBarButton();
    EXPECT_EQ(back->title(), "返回");
    EXPECT_EQ(back->style(), platform::ui::BarButtonItem::Style::Bordered);
    EXPECT_EQ(back->tintColor(), platform::ui::Color::rgb255(100, 189, 6));

    auto field = QNBUTL::creatTextFieldWithFrame({0, 0, 100, 30}, "IMEI", 13);
    EXPECT_EQ(field->placeholder(), "IMEI");
    EXPECT_EQ(field->font(), platform::ui::Font::system(13));
    EXPECT_EQ(field->clearButtonMode(), platform::ui::ClearButtonMode::WhileEditing);
    EXPECT_EQ(field->contentVerticalAlignment(), platform::ui::ContentVerticalAlignment::Center);

    const auto bar = QNBUTL::createBarButtonCustomWithTitle("编辑");
    // A custom bar button is sized from its title, so it comes out larger than 10 by 10 in both
    // directions.
    EXPECT_GT(bar->frame().width, 10);
    EXPECT_GT(bar->frame().height, 10);
    EXPECT_TRUE(bar->showsTouchWhenHighlighted());

    auto shadowed = QNBUTL::creatButtonWithBackground("bg", "登录", {0, 0, 80, 40}, nullptr);
    EXPECT_EQ(shadowed->currentBackgroundImage(), "bg");
    EXPECT_EQ(shadowed->titleShadowColor(platform::ui::ControlState::Normal), platform::ui::Color::darkGray());
    // This factory gives the title a dark-gray shadow, while the plain button factory above sets
    // none.
    EXPECT_EQ(shadowed->titleShadowOffset(), (platform::ui::Size{0, -1})) << "one point up";
    EXPECT_EQ(button->titleShadowColor(platform::ui::ControlState::Normal), std::nullopt);

    auto search = QNBUTL::creatSearchBarWithCancelTitle("取消搜索", {0, 0, 320, 44}, "输入设备名称");
    EXPECT_EQ(search->frame(), (platform::ui::Rect{0, 0, 320, 44}));
    EXPECT_EQ(search->placeholder(), "输入设备名称");
    EXPECT_TRUE(search->showsCancelButton());
    EXPECT_EQ(search->cancelButtonTitle(), "取消搜索");
}

TEST_F(QNBUTLScreen, BarButtonOfAnImage) {
    int taps = 0;
    const auto imageSize = platform::ui::ImageStore::shared().image("搜索.png")->size();
    const auto withImage = QNBUTL::createBarButtonWithImage("搜索.png", [&](platform::ui::Control&) { ++taps; });
    // The frame is the image's size with 10 points added in each direction.
    EXPECT_EQ(withImage->frame().size(), (platform::ui::Size{imageSize.width + 10, imageSize.height + 10}));
    EXPECT_EQ(withImage->currentImage(), "搜索.png");
    EXPECT_TRUE(withImage->showsTouchWhenHighlighted());
    withImage->sendActions(platform::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);

    const auto missing = QNBUTL::createBarButtonWithImage("no such image", nullptr);
    // An image that cannot be found leaves only the 10-point padding and no image.
    EXPECT_EQ(missing->frame().size(), (platform::ui::Size{10, 10}));
    EXPECT_EQ(missing->currentImage(), std::nullopt);
}

TEST_F(QNBUTLScreen, AlertWithAnImage) {
    QNBUTL::alertImage("已保存到相册", "搜索.png");
    const auto toast = platform::ui::Toast::current();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "已保存到相册");
    ASSERT_NE(toast->imageView(), nullptr);
    EXPECT_EQ(toast->imageView()->image(), "搜索.png");
}

TEST_F(QNBUTLScreen, ControllerOfAView) {
    auto root = std::make_shared<platform::ui::ViewController>();
    auto nav = std::make_shared<platform::ui::NavigationController>(root);
    window->setRootViewController(nav);
    auto inner = std::make_shared<platform::ui::View>();
    auto deeper = std::make_shared<platform::ui::View>();
    root->view()->addSubview(inner);
    inner->addSubview(deeper);

    // The walk goes up through the superviews to the first view owned by a controller. Here that
    // is root's view, two levels above deeper.
    EXPECT_EQ(QNBUTL::getControllerFromView(*deeper), root);
    EXPECT_EQ(QNBUTL::getNavControllerOwnerFromView(*deeper), root);
    // Starting at root's own view, the walk skips it and reaches the navigation controller that
    // contains it.
    EXPECT_EQ(QNBUTL::getControllerFromView(*root->view()), nav) << "the walk starts at the parent";
    EXPECT_EQ(QNBUTL::getControllerFromView(platform::ui::View()), nullptr);

    // The walk follows the view's own ancestors, so a screen on no window is found too, and a
    // view a screen has replaced no longer leads to it.
    auto loose = std::make_shared<platform::ui::ViewController>();
    auto oldView = loose->view();
    auto child = std::make_shared<platform::ui::View>();
    oldView->addSubview(child);
    EXPECT_EQ(QNBUTL::getControllerFromView(*child), loose);
    EXPECT_EQ(QNBUTL::getNavControllerOwnerFromView(*child), nullptr) << "it sits in no navigation stack";
    loose->setView(std::make_shared<platform::ui::View>());
    // Once the controller replaces its view, the old view no longer leads to the controller.
    EXPECT_EQ(QNBUTL::getControllerFromView(*child), nullptr);
    EXPECT_EQ(loose->view()->viewController(), loose);

    // This returns root and, as the next checks show, gives root's navigation item a back button
    // titled 返回.
    EXPECT_EQ(QNBUTL::getViewControllerByBackButtonWithNav(nav), root);
    ASSERT_NE(root->navigationItem().backBarButtonItem(), nullptr);
    EXPECT_EQ(root->navigationItem().backBarButtonItem()->title(), "返回");
}

TEST(QNBUTLFiles, SavedImagesStayInTheDocumentsFolder) {
    const support::TempFolder scratch;
    const auto& home = scratch.path();
    auto facts = std::make_shared<platform::kits::FixedDeviceInfo>();
    facts->home = home.string();
    platform::kits::installDeviceInfo(facts);
    const auto image = platform::ui::Image::filled(6, 4, platform::ui::Color::rgb(0, 1, 0));

    // The image is written as PNG into the Documents folder under the home path.
    EXPECT_TRUE(QNBUTL::saveImage(*image, "qr.png"));
    const auto saved = platform::ui::Image::fromFile(home / "Documents" / "qr.png");
    ASSERT_TRUE(saved) << "written as PNG";
    EXPECT_EQ(saved->size(), (platform::ui::Size{6, 4}));
    const auto absolute = (home / "abs.png").string();
    // A parent step, an absolute path, a subfolder, ".", ".." or an empty name is each refused.
    for (const char* name : {"../escape.png", absolute.c_str(), "sub/x.png", "..", ".", ""}) {
        EXPECT_FALSE(QNBUTL::saveImage(*image, name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(home / "escape.png"));
    // Only qr.png reached Documents, and nothing escaped into the home folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "Documents"), {}), 1);

    platform::kits::installDeviceInfo(nullptr);
}

TEST(QNBUTLImages, DrawAndScale) {
    using platform::ui::Image;
    using platform::ui::Size;
    const auto red = platform::ui::Color::rgb(1, 0, 0);
    // 80 by 40 pixels at scale 2 make 40 by 20 points, and a drawn result has scale 1, so scale 2
    // shows the original came back.
    const auto wide = Image::filled(80, 40, red, 0, 2);  // 40 x 20 points; what is drawn anew has scale 1
    ASSERT_TRUE(wide);

    const auto drawn = QNBUTL::drawImage(*wide, {10, 0, 20, 10});
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), (Size{20, 10})) << "the rectangle's size";
    // The image is drawn shifted by the rectangle's origin of x = 10, so x = 5 stays clear while x
    // = 15 is red.
    EXPECT_EQ(drawn->pixel(5, 5), platform::ui::Color::clear()) << "drawn from the rectangle's origin";
    EXPECT_EQ(drawn->pixel(15, 5), red);
    // A zero-width rectangle gives no image.
    EXPECT_FALSE(QNBUTL::drawImage(*wide, {0, 0, 0, 10}));

    // s = max(w / 40, h / 20): above 1 the image comes back as it is; else it is drawn s times
    // its size and cut to w x h.
    struct Case {
        double w, h;
        std::optional<Size> size;
        bool same;  // the image itself
    };
    const Case cases[] = {
        {80, 10, Size{40, 20}, true},   // s = 2
        {20, 30, Size{40, 20}, true},   // s = 1.5 from the height
        {20, 5, Size{20, 5}, false},    // s = 0.5: 20 x 10 drawn, cut to 20 x 5
        {10, 10, Size{10, 10}, false},  // s = 0.5 from the height: 20 x 10 drawn, cut to 10 x 10
        {40, 20, Size{40, 20}, false},  // s = 1
        {0, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto scaled = QNBUTL::imageScale(*wide, c.w, c.h);
        ASSERT_EQ(scaled.has_value(), c.size.has_value()) << c.w << " x " << c.h;
        if (!scaled) continue;
        EXPECT_EQ(scaled->size(), *c.size) << c.w << " x " << c.h;
        // Only an image returned unchanged keeps scale 2.
        EXPECT_EQ(scaled->scale() == 2, c.same) << c.w << " x " << c.h;
        // A red bottom-right pixel shows the drawn and cut image fills the whole requested size.
        EXPECT_EQ(scaled->pixel(static_cast<int>(c.size->width) - 1, static_cast<int>(c.size->height) - 1), red)
            << "filled to the corner " << c.w << " x " << c.h;
    }
}

}  // namespace
}  // namespace tracker
