/*
 * The picture is cut to the filled fraction and that piece is drawn through one inner sprite,
 * scaled as if the whole picture covered the content size. Setters only record the percentage and
 * direction; draw compares them with the values of the last cut and makes a new piece when one has
 * changed.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Sprite.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() { return engine::create<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(image);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    picture_ = Sprite::create();
    return true;
}

void LoadingBar::loadTexture(const std::string& image, ImageView::TextureResType type) {
    frame_ = ImageView::findPicture(image, type);
    // Drops the piece cut from the old picture. Without this, a new picture at the same percentage
    // and direction would pass the check in draw and the old piece would stay on screen.
    shown_ = nullptr;
    if (frame_ && !hasExplicitSize()) adaptContentSize(frame_->getOriginalSize());
}

void LoadingBar::setPercent(float percent) {
    // NaN would pass through std::clamp unchanged, so non-finite values are caught first. Positive
    // infinity therefore gives 0, not 100.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void LoadingBar::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!frame_ || percent_ <= 0.0f) return;
    const Size& full = frame_->getOriginalSize();
    float part = percent_ / 100.0f;
    if (!shown_ || shownPercent_ != percent_ || shownDirection_ != direction_) {
        // The drawn piece of the picture: its left part, or its right part when filling from
        // the right.
        float width = full.width * part;
        // With a picture 200 wide at 25 percent, the piece is 50 wide and starts at x = 0 from the
        // left, or at x = 150 from the right.
        float x = direction_ == Direction::LEFT ? 0.0f : full.width - width;
        shown_ = frame_->createPart(Rect(x, 0.0f, width, full.height));
        shownPercent_ = percent_;
        shownDirection_ = direction_;
        if (shown_) picture_->setSpriteFrame(shown_.get());
    }
    if (!shown_) return;
    const Size& size = getContentSize();
    float scaleX = full.width > 0 ? size.width / full.width : 0.0f;
    float scaleY = full.height > 0 ? size.height / full.height : 0.0f;
    picture_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Filling from the right, the piece starts where the empty part ends: at 25 percent in a
    // content width of 400 that is x = 300, and the 50-wide piece at scale 2 reaches exactly to
    // 400.
    picture_->setPosition(direction_ == Direction::LEFT ? 0.0f : size.width * (1.0f - part), 0.0f);
    picture_->setScaleX(scaleX);
    picture_->setScaleY(scaleY);
    drawInner(picture_.get(), renderer, nodeToWorld, state);
}

}  // namespace engine::ui
