// Hands arbitrary bytes to a replay screen as the answer of its history request: the points,
// their statistics on the card, the drawing of the track and the bars at the first, middle and
// last point; the long-standby statistics of the same points too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/Http.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "replay/HistoryVC.h"
#include "replay/ReplayFigures.h"

namespace {

// Answers every request with the input, on the next turn of the loop.
class AnswerHttp final : public platform::net::Http {
public:
    std::string body;

    void get(platform::net::GetRequest, std::function<void(platform::net::Response)> onSuccess,
             std::function<void(platform::net::Error)>) override {
        platform::mainLoop().post([onSuccess, answer = body] {
            platform::net::Response response;
            response.status = 200;
            response.contentType = "text/xml";
            response.body = answer;
            onSuccess(std::move(response));
        });
    }
    std::shared_ptr<platform::net::Request> newRequest(platform::net::RequestSpec) override { return nullptr; }
    platform::net::Outcome blockingGet(const std::string&, platform::Duration) override {
        return platform::net::Error{};
    }
};

struct Replay {
    std::shared_ptr<platform::RunLoop> loop = std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
    std::shared_ptr<AnswerHttp> http = std::make_shared<AnswerHttp>();
    std::shared_ptr<platform::ui::NavigationController> nav;
    std::shared_ptr<tracker::HistoryVC> screen;

    Replay() {
        platform::installMainLoop(loop);
        platform::installSettings(platform::Settings());
        platform::net::installHttp(http);
        window->makeKeyAndVisible();
        nav = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window->setRootViewController(nav);
        auto car = std::make_shared<tracker::Car>();
        car->set(tracker::Car::sn, "868120001000001");
        car->set(tracker::Car::nowtime, "2016/05/12 23:59:59");
        screen = std::make_shared<tracker::HistoryVC>();
        screen->setCar(car);
        screen->setTitle("历史回放");
        nav->pushViewController(screen, false);
        loop->runUntilIdle();
    }
};

Replay& replay() {
    static Replay made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& r = replay();
    r.http->body.assign(reinterpret_cast<const char*>(data), size);
    r.screen->btnClick(tracker::ReplayScreen::kTodayRow);
    r.loop->runUntilIdle();
    if (const auto& track = r.screen->historyArr(); track && !track->empty()) {
        const double last = static_cast<double>(track->size() - 1);
        for (const double at : {0.0, last / 2, last}) {
            r.screen->slider()->userMove(at);
            r.screen->removeAnnotation();
        }
        (void)tracker::ReplayFigures::of(*track, tracker::ReplayFigures::Rules::lurk);
    }
    // What the screen put up goes, so inputs do not pile up alerts.
    for (const auto& alert : platform::ui::AlertView::visibleAlerts()) alert->dismiss();
    platform::ui::Toast::clear();
    return 0;
}
