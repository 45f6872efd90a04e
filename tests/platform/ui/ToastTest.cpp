/*
 * Checks the toast queue on the key window from KeyWindowFixture. Toast::show displays a toast at
 * once when none is up and otherwise appends it to pending(). Each toast stays for its duration on
 * the main loop's manual clock, then the next one takes its place. The shown toast is the window's
 * only overlay. Toast::clear drops the shown toast and the queue. Toasts sit in the centre or near
 * the bottom, with an optional image from ImageStore above the text.
 */
#include "platform/ui/Toast.h"

#include <gtest/gtest.h>

#include "platform/ui/ImageStore.h"
#include "support/KeyWindowFixture.h"

namespace platform::ui {
namespace {

using namespace std::chrono_literals;

class ToastTest : public support::KeyWindowFixture {
protected:
    // Returns the shown toast's text, or "(none)" when no toast is up, so the step table below can
    // compare plain strings.
    std::string shownText() {
        auto toast = Toast::current();
        return toast ? toast->text() : "(none)";
    }
};

TEST_F(ToastTest, ToastsShowOneAfterAnotherEachForItsDuration) {
    // No duration is given here; the steps below show the default is two seconds, since at 1999ms
    // it still shows and one more millisecond moves on.
    Toast::show("待机未上线，暂时不能定位");
    Toast::show("second", 1s);
    Toast::show("third", 3s);
    EXPECT_EQ(shownText(), "待机未上线，暂时不能定位");
    EXPECT_EQ(Toast::pending(), (std::deque<std::string>{"second", "third"}));
    ASSERT_EQ(window->overlays().size(), 1u);
    EXPECT_EQ(window->overlays().front(), Toast::current());

    // Each step advances the clock and checks what is shown. The times add up as follows: 1999 + 1
    // = 2000ms ends the first toast, 999 + 1 = 1000ms ends "second", and a further 3s ends
    // "third".
    const struct {
        Duration step;
        const char* shown;
    } steps[] = {
        {1999ms, "待机未上线，暂时不能定位"},
        {1ms, "second"},
        {999ms, "second"},
        {1ms, "third"},
        {3s, "(none)"},
    };
    for (const auto& s : steps) {
        loop->advance(s.step);
        EXPECT_EQ(shownText(), s.shown);
    }
    EXPECT_TRUE(Toast::pending().empty());
    EXPECT_TRUE(window->overlays().empty());
}

TEST_F(ToastTest, AToastAfterTheQueueEmptiedShowsAtOnce) {
    Toast::show("one", 1s);
    // Five seconds is well past the one-second toast, so the queue is empty and the next toast
    // need not wait.
    loop->advance(5s);
    Toast::show("two", 1s);
    EXPECT_EQ(shownText(), "two");
}

TEST_F(ToastTest, ClearDropsTheShownToastAndTheQueue) {
    Toast::show("one");
    Toast::show("two");
    Toast::clear();
    EXPECT_FALSE(Toast::current());
    EXPECT_TRUE(Toast::pending().empty());
    EXPECT_TRUE(window->overlays().empty());
    loop->advance(10s);  // the cleared toast's timer must not disturb a new one
    Toast::show("three", 1s);
    EXPECT_EQ(shownText(), "three");
}

TEST_F(ToastTest, AToastLeftOnAnOldLoopDoesNotBlockTheQueue) {
    Toast::show("stale");
    // Installs a new main loop with its own clock while "stale" is still up, so the timer that
    // would have ended "stale" can no longer fire.
    installMainLoop(std::make_shared<RunLoop>(std::make_shared<ManualClock>()));
    loop.reset();  // its timers die with it
    Toast::show("fresh", 1s);
    EXPECT_EQ(shownText(), "fresh");
    // The fixture's loop was reset, so time is moved through mainLoop(), which is where "fresh"
    // put its timer.
    mainLoop().advance(1s);
    EXPECT_FALSE(Toast::current());
}

TEST_F(ToastTest, AToastSitsInTheMiddleOrNearTheBottom) {
    Toast::show("middle", 1s);
    // The third argument is the image name; nullopt shows no image.
    Toast::show("bottom", 1s, std::nullopt, Toast::Position::Bottom);
    const Rect area = window->bounds();
    const auto middle = Toast::current();
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->position(), Toast::Position::Center);
    EXPECT_EQ(middle->center(), area.center());

    loop->advance(1s);
    const auto bottom = Toast::current();
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->position(), Toast::Position::Bottom);
    EXPECT_EQ(bottom->center().x, area.center().x);
    // The bottom toast's lower edge sits kBottomMargin above the bottom of the window.
    EXPECT_EQ(bottom->frame().maxY(), area.height - Toast::kBottomMargin);
}

TEST_F(ToastTest, AnImageSitsAboveTheTextWhenTheStoreHasIt) {
    Toast::show("已保存", 1s, "搜索.png");
    // ImageStore lacks this name, so this toast gets no image view and is shorter than the toast
    // above.
    Toast::show("已保存", 1s, "no such image");
    const auto withImage = Toast::current();
    ASSERT_TRUE(withImage);
    const auto& image = withImage->imageView();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image(), "搜索.png");
    // The image view takes the stored image's own size.
    EXPECT_EQ(image->frame().size(), ImageStore::shared().image("搜索.png")->size());
    // The text label is expected to be the last subview.
    const auto label = std::dynamic_pointer_cast<Label>(withImage->subviews().back());
    ASSERT_TRUE(label);
    EXPECT_GE(label->frame().y, image->frame().maxY()) << "the text is below the image";
    EXPECT_LE(label->frame().maxY(), withImage->frame().height);

    loop->advance(1s);
    const auto without = Toast::current();
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->imageView());
    EXPECT_LT(without->frame().height, withImage->frame().height);
}

}  // namespace
}  // namespace platform::ui
