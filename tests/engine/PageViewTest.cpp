/*
 * Drives a page view with synthetic touches and timed frames, and judges it by its current index
 * and the x position of its pages. Touches go through the director's event dispatcher, as they
 * would for any other listener, so the tests cover hit testing and dragging together. At rest the
 * current page has x = 0 and its neighbours lie 100 to either side. After a swipe, settle has to
 * run before the positions are read, because the pages slide into place over several frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::ui::PageView;
using Code = engine::EventTouch::EventCode;

// Three pages of 100 x 100 in a page view at (0, 0).
class PageViewTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
        view_ = PageView::create();
        view_->setContentSize({100, 100});
        for (int i = 0; i < 3; ++i) {
            engine::ui::Layout* page = engine::ui::Layout::create();
            page->setContentSize({100, 100});
            view_->addPage(page);
        }
        scene_->addChild(view_);
    }

    float pageX(int index) const { return view_->getPages()[static_cast<std::size_t>(index)]->getPositionX(); }
    void touch(Code code, Vec2 at) { director()->getEventDispatcher()->dispatchTouch(code, 0, at); }
    // A horizontal drag at half height. The release is at the last moved point, so the whole
    // distance is already covered when the touch ends.
    void swipe(float fromX, float toX) {
        touch(Code::BEGAN, {fromX, 50});
        touch(Code::MOVED, {toX, 50});
        touch(Code::ENDED, {toX, 50});
    }
    // Twelve frames of 1/30 s make 0.4 s, the time within which the scrolling test also expects a
    // slide to be over.
    void settle() { frames(12, 1.0f / 30); }

    engine::Scene* scene_ = nullptr;
    PageView* view_ = nullptr;
};

TEST_F(PageViewTest, PagesLieSideBySide) {
    EXPECT_EQ(view_->getPageCount(), 3u);
    EXPECT_EQ(view_->getCurrentPageIndex(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pageX(i), 100.0f * i);
    view_->setCurrentPageIndex(2);
    EXPECT_FLOAT_EQ(pageX(2), 0);
    EXPECT_FLOAT_EQ(pageX(0), -200);
}

TEST_F(PageViewTest, ScrollToPageChangesTheIndexAtOnceAndSlidesThere) {
    view_->scrollToPage(2);
    EXPECT_EQ(view_->getCurrentPageIndex(), 2);
    EXPECT_TRUE(view_->isScrolling());
    frames(1, 0.1f);
    // Page 2 starts at 200 and ends at 0. After 0.1 s it has to be strictly in between, which
    // rules out both a jump and a slide that has not begun.
    EXPECT_LT(pageX(2), 200.0f);
    EXPECT_GT(pageX(2), 0.0f);
    frames(3, 0.1f);
    EXPECT_FALSE(view_->isScrolling());
    EXPECT_FLOAT_EQ(pageX(2), 0.0f);
}

TEST_F(PageViewTest, OutOfRangeIndicesAreIgnored) {
    view_->setCurrentPageIndex(1);
    // The values lie just below the range, just above it and far above it. Page 1 is current
    // beforehand, so clamping to either end would show as a changed index.
    for (int index : {-1, 3, 100}) {
        view_->scrollToPage(index);
        view_->setCurrentPageIndex(index);
        EXPECT_EQ(view_->getCurrentPageIndex(), 1) << index;
        EXPECT_FALSE(view_->isScrolling()) << index;
        EXPECT_FLOAT_EQ(pageX(1), 0.0f) << index;
    }
}

TEST_F(PageViewTest, SwipesTurnToTheNeighbouringPageWhenLongEnough) {
    struct Case {
        int startPage;
        float fromX, toX;
        int endPage;
    } cases[] = {
        {0, 80, 20, 1},  // a swipe left past a fifth of the width
        {1, 20, 80, 0},  // right
        {1, 60, 50, 1},  // too short: slides back
        {0, 20, 90, 0},  // nothing before the first page
        {2, 90, 10, 2},  // nothing after the last
    };
    for (const Case& c : cases) {
        // The cases share one view; setting the index places the pages at once and gives each
        // swipe a start at rest. A fifth of the width is 20, so 60 to 50 moves only 10 and falls
        // short.
        view_->setCurrentPageIndex(c.startPage);
        swipe(c.fromX, c.toX);
        settle();
        EXPECT_EQ(view_->getCurrentPageIndex(), c.endPage) << c.fromX << " -> " << c.toX;
        EXPECT_FLOAT_EQ(pageX(c.endPage), 0.0f) << c.fromX << " -> " << c.toX;
    }
}

TEST_F(PageViewTest, PagesFollowTheFingerWhileDragging) {
    touch(Code::BEGAN, {80, 50});
    touch(Code::MOVED, {50, 50});
    // The finger has moved 50 - 80 = -30, and every page shifts by that much, so page 1 goes from
    // 100 to 70.
    EXPECT_FLOAT_EQ(pageX(0), -30.0f);
    EXPECT_FLOAT_EQ(pageX(1), 70.0f);
    touch(Code::MOVED, {120, 50});  // past the first page: held at a fifth of the width
    // The finger is now 40 to the right of where it started, but only 20 of that is followed.
    // Releasing lets the page slide back to 0.
    EXPECT_FLOAT_EQ(pageX(0), 20.0f);
    touch(Code::ENDED, {120, 50});
    settle();
    EXPECT_FLOAT_EQ(pageX(0), 0.0f);
}

TEST_F(PageViewTest, ButtonsOnPagesOutOfViewGetNoTouch) {
    engine::ui::Button* button = engine::ui::Button::create();
    button->setContentSize({40, 40});
    button->setPosition(50, 50);
    int clicks = 0;
    button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    view_->getPages()[1]->addChild(button);  // at (150, 50) on the screen while page 0 shows
    // The button covers this point, but the point lies outside the view's width of 100, so the
    // click must not count. After page 1 is brought in, the same button is at (50, 50) and takes
    // the touch.
    touch(Code::BEGAN, {150, 50});
    touch(Code::ENDED, {150, 50});
    EXPECT_EQ(clicks, 0);
    view_->setCurrentPageIndex(1);
    touch(Code::BEGAN, {50, 50});
    touch(Code::ENDED, {50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view_->getCurrentPageIndex(), 1);  // the button had the touch, not the page view
}

}  // namespace
