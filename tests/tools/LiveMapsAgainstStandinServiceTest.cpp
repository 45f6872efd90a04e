#include <gtest/gtest.h>

#include "StandinAppFixture.h"
#include "platform/ui/NavigationController.h"
#include "service/form/GpsApiClient.h"
#include "tracking/MonitorVC.h"
#include "tracking/WeilanMapVC.h"

namespace tracker::testing {
namespace {

constexpr const char* kFencedSn = "868120001000002";

// The current position goes in latitude and longitude and a second point in oldLat and oldLon; the
// circle is drawn at the first, while the save request carries the second.
std::shared_ptr<Car> demoCar(const std::string& sn, const std::string& tId) {
    auto car = std::make_shared<Car>();
    car->set(Car::sn, sn);
    car->set(Car::t_id, tId);
    car->set(Car::latitude, "22.5431");
    car->set(Car::longitude, "113.9512");
    car->set(Car::oldLat, "22.5401");
    car->set(Car::oldLon, "113.9462");
    return car;
}

class LiveMapsAgainstStandinServiceTest : public StandinAppFixture {
protected:
    // Pushed without animation; the wait ends once a circle exists, that is once the stored fence
    // has been read. A timeout is only recorded, and the editor is still returned so the caller's
    // ASSERT stops the test.
    std::shared_ptr<WeilanMapVC> openEditor() {
        auto editor = std::make_shared<WeilanMapVC>();
        editor->setCar(demoCar(kFencedSn, "2"));
        delegate->navigationController()->pushViewController(editor, false);
        EXPECT_TRUE(runUntil([&] { return editor->circle() != nullptr; })) << bannerText();
        return editor;
    }
};

TEST_F(LiveMapsAgainstStandinServiceTest, TheEditorReadsMovesSavesAndReadsBackTheStoredFence) {
    auto editor = openEditor();
    ASSERT_TRUE(editor->circle());
    EXPECT_EQ(editor->radius(), 1000);
    EXPECT_EQ(editor->circle()->coordinate(), (platform::Coordinate{22.5431, 113.9512}));

    // The slider value of 1500.5 is sent, and later read back, as 1500.
    editor->slider()->setValue(1500.5);
    editor->updateWeiLan();
    editor->saveWeilan();
    ASSERT_TRUE(runUntil([&] { return delegate->navigationController()->topViewController() != editor; }))
        << bannerText();
    std::string saved;
    // Keeps the query of the last /upWL request, which is the save.
    for (const auto& request : server.requests()) {
        if (request.path.ends_with("/upWL")) saved = request.query;
    }
    // The fields are in name order, and jm is built from the car's t_id, "2".
    EXPECT_EQ(saved, "aco=1&jm=" + GpsApiClient::jmWithFields({"2"}) + "&lat=22.5401&lon=113.9462&rad=1500&t_id=2");

    auto again = openEditor();
    ASSERT_TRUE(again->circle());
    EXPECT_EQ(again->radius(), 1500);
}

TEST_F(LiveMapsAgainstStandinServiceTest, TheMonitorDrawsEveryAnsweringDevice) {
    auto monitor = std::make_shared<MonitorVC>(std::vector<std::shared_ptr<Car>>{
        demoCar("868120001000001", "1"), demoCar(kFencedSn, "2"), demoCar("868120009999999", "0")});
    delegate->navigationController()->pushViewController(monitor, false);
    // The wait ends once the monitor counts answers; of the three devices, only two are expected
    // to get markers.
    ASSERT_TRUE(runUntil([&] { return monitor->num() > 0; })) << bannerText();
    EXPECT_EQ(monitor->markers().size(), 2U);
}

}  // namespace
}  // namespace tracker::testing
