// Drawing a screen into a picture: the device list of 20 rows in a phone-sized window, at one
// pixel a point and at the phone's scale, against the bare floor of filling the same picture. A
// list of 2,000 rows costs the same: only the rows in view are drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/HomeCustomCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "service/records/Car.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using tracker::Car;
using tracker::HomeCustomCell;

class DeviceRows : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
public:
    explicit DeviceRows(int rows) {
        for (int i = 0; i < rows; ++i) {
            Car car;
            car.set(Car::tName, "奥迪A" + std::to_string(i));
            car.set(Car::model, "ZI06R");
            car.set(Car::carstate, i % 3 ? "行驶" : "静止");
            car.set(Car::address, "广东省深圳市南山区科技园" + std::to_string(i) + "号");
            car.set(Car::gpstime, "2015/06/01 08:00:00");
            car.set(Car::carImg, "103.png");
            cars_.push_back(std::move(car));
        }
    }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(cars_.size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath ip) override {
        auto cell = std::dynamic_pointer_cast<HomeCustomCell>(
            table.dequeueReusableCellWithIdentifier(HomeCustomCell::kReuseIdentifier));
        if (!cell) cell = std::make_shared<HomeCustomCell>();
        cell->setCar(cars_.at(static_cast<std::size_t>(ip.row)));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, IndexPath) override { return HomeCustomCell::kRowHeight; }

private:
    std::vector<Car> cars_;
};

struct DeviceListScreen {
    explicit DeviceListScreen(int rowCount) : rows(std::make_shared<DeviceRows>(rowCount)), screen(std::make_shared<platform::ui::View>(Rect{0, 0, 320, 568})) {
        screen->setBackgroundColor(platform::ui::Color::white());
        table = std::make_shared<TableView>(Rect{0, 50, 320, 518});
        table->setDataSource(rows);
        table->setDelegate(rows);
        screen->addSubview(table);
        table->layoutIfNeeded();
    }
    std::shared_ptr<DeviceRows> rows;
    std::shared_ptr<platform::ui::View> screen;
    std::shared_ptr<TableView> table;
};

void BM_DrawDeviceList(benchmark::State& state) {
    DeviceListScreen list(static_cast<int>(state.range(0)));
    const double scale = static_cast<double>(state.range(1));
    benchmark::DoNotOptimize(platform::ui::Renderer::picture(*list.screen, scale));  // fonts and glyphs warm
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ui::Renderer::picture(*list.screen, scale));
    }
}
BENCHMARK(BM_DrawDeviceList)->Args({20, 1})->Args({20, 2})->Args({2000, 2})->Unit(benchmark::kMillisecond);

// The floor: a picture of the same size filled with one colour.
void BM_FillPicture(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ui::Image::filled(320 * scale, 568 * scale, platform::ui::Color::white()));
    }
}
BENCHMARK(BM_FillPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
