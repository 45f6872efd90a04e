// Opening, scrolling and describing a long table: a scroll step and the described screen should
// cost the same for 20 rows as for 100,000, since only the rows in view have cells.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/DescribeScreen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace platform::ui;

constexpr double kRowHeight = 44;

// Rows of a device list: a text and a detail, in reused cells.
class Rows : public TableViewDataSource {
public:
    explicit Rows(int count) : count_(count) {}
    int tableViewNumberOfRowsInSection(TableView&, int) override { return count_; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "row");
        cell->textLabel()->setText("粤B" + std::to_string(ip.row));
        cell->detailTextLabel()->setText("在线");
        return cell;
    }

private:
    int count_;
};

// A key window showing one screen that holds the table.
struct Screen {
    explicit Screen(int rows) : rows(std::make_shared<Rows>(rows)) {
        platform::installMainLoop(loop);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        table->setDataSource(this->rows);
        controller->view()->addSubview(table);
        table->layoutIfNeeded();
    }
    ~Screen() { Window::resetKey(); }

    std::shared_ptr<platform::RunLoop> loop =
        std::make_shared<platform::RunLoop>(std::make_shared<platform::ManualClock>());
    std::shared_ptr<Rows> rows;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<ViewController> controller = std::make_shared<ViewController>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 64, 320, 504});
};

// Opening: counting the rows and placing them, then the cells of the first screenful.
void BM_OpenTable(benchmark::State& state) {
    auto rows = std::make_shared<Rows>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto table = std::make_shared<TableView>(Rect{0, 0, 320, 504});
        table->setDataSource(rows);
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
}

// One step of a scroll by a row's height, down to the end and back up again.
void BM_ScrollStep(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    auto& table = *screen.table;
    const double lowest = table.contentSize().height - table.frame().height;
    double step = kRowHeight;
    for (auto _ : state) {
        double y = table.contentOffset().y + step;
        if (y > lowest || y < 0) {
            step = -step;
            y = table.contentOffset().y + step;
        }
        table.setContentOffset({0, y});
        table.layoutIfNeeded();
    }
    state.counters["cells"] = static_cast<double>(table.visibleCells().size());
}

// The screen as text, as the shell's show prints it.
void BM_DescribeScreen(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    std::size_t length = 0;
    for (auto _ : state) {
        auto text = describeScreen(screen.window);
        length = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(length);
}

}  // namespace

BENCHMARK(BM_OpenTable)->Arg(20)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStep)->Arg(20)->Arg(1000)->Arg(100000);
BENCHMARK(BM_DescribeScreen)->Arg(20)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
