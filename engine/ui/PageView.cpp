/*
 * One number, scrollX_, places all the pages; drags, slides and direct jumps change it and then
 * call layoutPages. A touch stops a running slide and remembers scrollX_, moves shift it from
 * there, and the release goes to settleDrag, which picks a page and starts a slide if one is
 * needed. update advances that slide and unschedules itself at the end. The current index is set
 * when a slide starts, so it names the target rather than the page in view.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/events/Touch.h"

namespace engine::ui {

PageView* PageView::create() { return engine::create<PageView>(); }

bool PageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Node* page) {
    // A node that already has a parent is ignored, which also keeps a page from being added twice.
    if (!page || page->getParent()) return;
    addChild(page);
    pages_.push_back(page);
    layoutPages();
}

void PageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    scrollX_ = offsetOf(currentPage_);
    // A running slide is dropped because its start and end were worked out from the old width.
    scrolling_ = false;
    layoutPages();
}

void PageView::layoutPages() {
    float width = getContentSize().width;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setPosition(scrollX_ + static_cast<float>(i) * width, 0.0f);
}

void PageView::setCurrentPageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    currentPage_ = index;
    scrolling_ = false;
    unscheduleUpdate();
    scrollX_ = offsetOf(index);
    layoutPages();
}

void PageView::scrollToPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    startScroll(index);
}

void PageView::startScroll(int index) {
    currentPage_ = index;
    // Starts from wherever the pages are now, so a slide begun in the middle of another one does
    // not jump.
    scrollFrom_ = scrollX_;
    scrollTo_ = offsetOf(index);
    scrollElapsed_ = 0.0f;
    scrolling_ = true;
    scheduleUpdate();
}

void PageView::update(float dt) {
    if (!scrolling_) return;
    scrollElapsed_ += dt;
    float t = std::min(scrollElapsed_ / SCROLL_TIME, 1.0f);
    // Fast at first, then slowing down: halfway through the time, t = 0.5 gives 0.75 of the
    // distance.
    float eased = 1.0f - (1.0f - t) * (1.0f - t);
    scrollX_ = scrollFrom_ + (scrollTo_ - scrollFrom_) * eased;
    if (t >= 1.0f) {
        // Set exactly, without rounding from the interpolation, because settleDrag tests scrollX_
        // for equality with the page's offset.
        scrollX_ = scrollTo_;
        scrolling_ = false;
        unscheduleUpdate();
    }
    layoutPages();
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    if (scrolling_) {
        scrolling_ = false;
        unscheduleUpdate();
    }
    dragStartScroll_ = scrollX_;
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    // Follow the finger from where the drag began, along the page view's own x axis; at either
    // end the drag may overshoot by the turning distance only.
    float drag = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(getTouchBeganPosition()).x;
    float width = getContentSize().width;
    // With three pages of width 100, scrollX_ may run from -220 to 20: the offsets -200 and 0,
    // each widened by a fifth of the width. An empty view counts as one page here.
    float lowest = offsetOf(std::max(0, static_cast<int>(pages_.size()) - 1)) - width * TURN_FRACTION;
    scrollX_ = std::clamp(dragStartScroll_ + drag, lowest, width * TURN_FRACTION);
    layoutPages();
    Widget::onTouchMoved(touch, event);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    // Measured before the base class runs the listeners, which could move the page view and so
    // change the conversion.
    float drag = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(getTouchBeganPosition()).x;
    Widget::onTouchEnded(touch, event);
    settleDrag(drag);
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    // A zero distance never turns the page; the view slides back to the current one.
    settleDrag(0.0f);
}

void PageView::settleDrag(float dragDistance) {
    int target = currentPage_;
    float threshold = getContentSize().width * TURN_FRACTION;
    // At width 100 the threshold is 20: a drag of -25 goes to the next page, while exactly -20
    // stays.
    if (dragDistance < -threshold) target = std::min(currentPage_ + 1, static_cast<int>(pages_.size()) - 1);
    else if (dragDistance > threshold) target = std::max(currentPage_ - 1, 0);
    // With no pages the step above can leave target at -1, so leave before it is used.
    if (pages_.empty()) return;
    // A tap on a resting view starts nothing, but a tap that stopped a slide midway resumes it
    // towards the current page.
    if (target != currentPage_ || scrollX_ != offsetOf(currentPage_)) startScroll(target);
}

}  // namespace engine::ui
