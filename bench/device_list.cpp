// A device list answer until the list is ready (the answer's bytes handed to the screen until its
// rows are read into the devices' records and the rows in view have cells): N rows of one device,
// each under another name (a service that lists a device again and again), against N devices.
// The one device should cost no more than the many: the work grows with the rows, not with their
// square.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "AnswerHttp.h"
#include "RatioReporter.h"
#include "accounts/HomeVC.h"
#include "platform/core/MemoryPreferences.h"
#include "platform/core/Preferences.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/SharedRecords.h"

namespace {

using tracker::HomeVC;
using tracker::SharedRecords;

constexpr int kRows = 6000;

std::string deviceList(int rows, bool oneDevice) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GPS><result>1</result>";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        body += "<item><t_id>" + n + "</t_id><vip_id>1234</vip_id><tname>京A·" + n + "</tname><parent>demo</parent><sn>" +
                (oneDevice ? std::string("868120140000001") : "86812014" + n) + "</sn><sim>1380000" + n +
                "</sim><simpwd/><chepai>京A" + n + "</chepai><carimg>103.png</carimg><model>ZI06R</model>"
                "<address>北京市东城区东长安街" + n + "号</address><gpstime>2016/05/12 18:00:00</gpstime>"
                "<carstate>行驶</carstate><spe>36</spe><dir>90</dir><lon>116.397128</lon><lat>39.916527</lat></item>";
    }
    return body + "</GPS>";
}

// The device list on a window, its first answer shown.
struct ListScreen {
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
    std::shared_ptr<platform::ui::NavigationController> nav =
        std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::string bytes;
    std::shared_ptr<bench::AnswerHttp> http;
    std::shared_ptr<HomeVC> screen = std::make_shared<HomeVC>();

    explicit ListScreen(bool oneDevice)
        : bytes(deviceList(kRows, oneDevice)), http(std::make_shared<bench::AnswerHttp>(bytes)) {
        platform::installMainLoop(loop);
        platform::Settings values;
        values.set("service_host", "127.0.0.1:8089");
        values.set("web_key", "K3yForB3nchOnly123456");
        platform::installSettings(std::move(values));
        platform::installPreferences(std::make_shared<platform::MemoryPreferences>());
        platform::net::installHttp(http);
        window->makeKeyAndVisible();
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        // The first answer warms the memory the measured ones use.
        ready();
    }
    ~ListScreen() { SharedRecords::reset(); }

    // The list's answer arrives and the rows in view are laid out.
    void ready() {
        loop->runUntilIdle();
        screen->homeTable()->layoutIfNeeded();
    }
};

// A pull to refresh's request, answered, in a new session each time: the records are new, as at
// a login.
void listReady(benchmark::State& state, bool oneDevice) {
    ListScreen list(oneDevice);
    for (auto _ : state) {
        state.PauseTiming();
        SharedRecords::reset();
        list.http->prepare();
        state.ResumeTiming();
        list.screen->getListDataServer();
        list.ready();
    }
    if (list.screen->homeList().size() != kRows) state.SkipWithError("the list is not shown");
}

void BM_ListReady_OneDevice(benchmark::State& state) { listReady(state, true); }
void BM_ListReady_Devices(benchmark::State& state) { listReady(state, false); }
BENCHMARK(BM_ListReady_OneDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReady_Devices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RatioReporter::run(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.ratio("6,000 rows of one device / of 6,000 devices", "BM_ListReady_OneDevice", "BM_ListReady_Devices",
                       1.5);
    });
}
