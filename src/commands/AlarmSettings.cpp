/*
 * Reads the service's alarm answers into AlarmSettings and checks what the user typed before a
 * save. Each read that carries a ticket hands its value to a record's read along with the point it
 * was asked at. Fields that depend on that value follow only when the record takes it, as with the
 * area's display and the channel flags. Missing tags read as empty text, and the last item of an
 * answer wins over earlier ones.
 */
#include "commands/AlarmSettings.h"

#include <cstdlib>
#include <vector>

#include "util/QNBUTL.h"
#include "util/StringExtensions.h"
#include "util/SystemUtil.h"

namespace tracker {

namespace {

// A tag of the last item; every tag reads as empty in an answer without items.
std::string lastText(const GpsEnvelope& answer, std::string_view tag) {
    // An answer with no items, such as a "0" result with nothing stored, gives empty tel, email,
    // limit and so on rather than failing.
    if (answer.items().empty()) return {};
    return answer.items().back().text(tag).value_or("");
}

// Texts the utility judges empty become truly empty, so a contact compares with one single form of
// none.
std::string blankAsEmpty(std::string text) { return QNBUTL::isEmptyStr(text) ? std::string() : text; }

// The leading whole number of a text: "22.54" is 22, "0.5" and "" are 0.
long long wholeDegrees(const std::optional<std::string>& text) { return text ? std::atoll(text->c_str()) : 0; }

}  // namespace

// A missing result compares unequal to both, so it fills nothing.
bool AlarmSettings::fills(const GpsEnvelope& answer) { return answer.result() == "0" || answer.result() == "1"; }

void AlarmSettings::overspeedRead(const GpsEnvelope& answer, RecordTicket asked) {
    if (fills(answer)) {
        contact.read(asked, {blankAsEmpty(lastText(answer, "tel")), blankAsEmpty(lastText(answer, "email"))});
        std::string limit = lastText(answer, "spe");
        // A limit under two characters counts as none: "" and "5" both become "0", while "80" is
        // kept as it is.
        speed.read(asked, characters(limit) < 2 ? std::string("0") : limit);
        csKG = lastText(answer, "aco");
    }
    // Only a "0" result says the record is absent; a fault or a missing result counts as held.
    isia.read(asked, answer.result() != "0");
}

void AlarmSettings::geofenceRead(const GpsEnvelope& answer) {
    // The raw result is kept even when the answer fills nothing, and is "" when there is no
    // result.
    WLResultstr = answer.result().value_or("");
    if (!fills(answer)) return;
    // Each item replaces the fence, so the last item wins; an answer without items leaves the
    // earlier fence in place.
    for (const auto& item : answer.items()) weilan = WeiLan::withItem(item);
    if (weilan) wlKG = weilan->aco.value_or("");
}

void AlarmSettings::areaRead(const GpsEnvelope& answer, RecordTicket asked) {
    // A fault tells nothing (nullopt), while "0" and "1" say absent and held.
    isqy.read(asked, fills(answer) ? std::optional(answer.result() == "1") : std::nullopt);
    if (!fills(answer)) return;
    const std::string name = lastText(answer, "platename");
    std::string shown = areaDisplay(name);
    // A display under two characters is shown as no area.
    if (characters(shown) < 2) shown.clear();
    // The display follows only when the record takes the read, so an older answer leaves the
    // user's newer pick shown.
    if (area.read(asked, {lastText(answer, "platetypes"), name, shown})) qyStr = shown;
    qyaco = lastText(answer, "plateaco");
}

void AlarmSettings::channelRead(const GpsEnvelope& answer, bool keepFlags, RecordTicket asked) {
    // Any result but "1" reads as no channels chosen.
    zdstr.clear();
    if (answer.result() == "1") zdstr = AlarmChannels::textsOfCodes(lastText(answer, "checked"));
    // The text is normalised through flags, so the stored value and the flags built from it agree.
    // A refused read also leaves the flags alone.
    if (!markStr.read(asked, AlarmChannels::readText(AlarmChannels::flagsOfTexts(zdstr)))) return;
    if (!keepFlags) flags = AlarmChannels::flagsOfTexts(markStr.value());
}

std::string AlarmSettings::areaDisplay(std::string_view platename) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto bar = platename.find('|');
        parts.push_back(platename.substr(0, bar));
        // Even a text without a bar yields one part, and "" gives a single empty part, so the
        // display is "".
        if (bar == std::string_view::npos) break;
        platename.remove_prefix(bar + 1);
    }
    // Only the second part is compared with the first: "A|A|B" shows "AB" and "A|B" shows "AB".
    if (parts.size() >= 2 && parts[1] == parts[0]) parts.erase(parts.begin() + 1);
    std::string display;
    for (auto part : parts) display += part;
    return display;
}

AlarmArea AlarmSettings::areaChoice(const std::string& province, const std::string& city,
                                    const std::string& district) {
    AlarmArea chosen;
    // The deepest non-empty name sets the level. A district with an empty city still gives type
    // "3" and name "P||D".
    if (!district.empty()) {
        chosen.type = std::string("3");
        chosen.name = province + "|" + city + "|" + district;
    } else if (!city.empty()) {
        chosen.type = std::string("2");
        chosen.name = province + "|" + city;
    } else {
        chosen.type = std::string("1");
        chosen.name = province;
    }
    // Drops a city equal to its province, as areaDisplay does with a read name.
    chosen.shown = province + (city == province ? std::string() : city) + district;
    return chosen;
}

bool AlarmSettings::fenceStored() const {
    // Centres under one degree in magnitude, such as "0.5", count as zero here, so such a fence is
    // not stored.
    return weilan && wholeDegrees(weilan->lat) != 0 && wholeDegrees(weilan->lon) != 0 &&
           !weilan->rad.value_or("").empty();
}

std::optional<std::string> AlarmSettings::overspeedRefusal(std::string_view limit) const {
    // The contact is checked before the limit, so with no contact any limit is refused. Each check
    // needs two characters.
    if (characters(contact.value().tel) < 2 && characters(contact.value().email) < 2) return "请先设置提醒方式中的手机号码或者电子邮箱";
    if (!StringExtensions::matchesWhole(limit, "[0-9]{1,3}")) return "请输入正确的超速速度值";
    // "19" is refused here, while "020" passes as 20 and "999" is the largest value.
    if (std::atoi(std::string(limit).c_str()) < 20) return "超速速度值不得低于20km/h!";
    return std::nullopt;
}

std::optional<std::string> AlarmSettings::contactRefusal(std::string_view phone, std::string_view email) {
    // A phone alone or an e-mail alone is judged by itself. Any other mix, such as a one-character
    // phone with an empty e-mail, needs both to be valid.
    if (characters(phone) >= 2 && email.empty()) {
        if (validateMobile(phone)) return std::nullopt;
        return "手机号码格式不正确！";
    }
    if (phone.empty() && characters(email) >= 2) {
        if (validateEmail(email)) return std::nullopt;
        return "电子邮箱格式不正确！";
    }
    if (validateMobile(phone) && validateEmail(email)) return std::nullopt;
    return "手机号码或电子邮箱格式不正确！";
}

bool AlarmSettings::validateMobile(std::string_view text) {
    // Eleven digits: a 1, then one of 3, 4, 5, 7 or 8, then nine more digits.
    return StringExtensions::matchesWhole(text, "1[34578][0-9]{9}");
}

bool AlarmSettings::validateEmail(std::string_view text) { return SystemUtil::isValidateEmail(text); }

std::size_t AlarmSettings::characters(std::string_view text) {
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), so a three-byte CJK character
    // counts as one.
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

}  // namespace tracker
