// PageView: a horizontal pager. Its pages (usually Layouts of the page view's size) are children
// laid out side by side, page i with its bottom-left corner at x = i x width minus the scroll
// offset; the page view draws them only inside its rectangle and touches outside it do not reach
// them. One page is current. scrollToPage moves to a page with a short eased slide (the current
// index changes at once); an index outside the pages is ignored. A horizontal drag follows the
// finger, and releasing it more than a fifth of the width away from where it began turns to the
// neighbouring page in that direction (if there is one), otherwise it slides back.
#pragma once

#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PageView : public Widget {
public:
    // Seconds a scroll to a page takes.
    static constexpr float SCROLL_TIME = 0.3f;
    // The fraction of the width a drag must cover to turn the page.
    static constexpr float TURN_FRACTION = 0.2f;

    static PageView* create();
    bool init() override;

    // Appends a page (added as a child).
    void addPage(Node* page);
    const std::vector<Node*>& getPages() const { return pages_; }
    std::size_t getPageCount() const { return pages_.size(); }

    int getCurrentPageIndex() const { return currentPage_; }
    // Slides to the page; an index outside 0 ... pages - 1 changes nothing.
    void scrollToPage(int index);
    // Shows the page at once; an index outside the pages changes nothing.
    void setCurrentPageIndex(int index);
    bool isScrolling() const { return scrolling_; }

    void setContentSize(const Size& size) override;
    bool isClippingChildren() const override { return true; }
    void update(float dt) override;

protected:
    friend class engine::Creator;
    PageView() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    void layoutPages();
    void startScroll(int index);
    void settleDrag(float dragDistance);
    float offsetOf(int index) const { return -static_cast<float>(index) * getContentSize().width; }

    std::vector<Node*> pages_;  // children, so the tree keeps them alive
    int currentPage_ = 0;
    float scrollX_ = 0.0f;  // x of page 0 in the page view's space
    bool scrolling_ = false;
    float scrollFrom_ = 0.0f;
    float scrollTo_ = 0.0f;
    float scrollElapsed_ = 0.0f;
    float dragStartScroll_ = 0.0f;
};

}  // namespace engine::ui
