// LoadingBar: a bar picture drawn only up to a percentage of its width, filling from its left
// edge or from its right edge. The percentage is clamped to 0 ... 100. The content size follows
// the picture unless a size was set, in which case the picture stretches to it.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, float percent = 100.0f);
    bool init() override;

    void loadTexture(const std::string& image, ImageView::TextureResType type = ImageView::TextureResType::PLIST);
    SpriteFrame* getFrame() const { return frame_.get(); }
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class engine::Creator;
    LoadingBar() = default;

private:
    RefPtr<SpriteFrame> frame_;
    RefPtr<SpriteFrame> shown_;  // the part of frame_ drawn at the current percentage
    RefPtr<Sprite> picture_;
    float percent_ = 100.0f;
    float shownPercent_ = -1.0f;
    Direction shownDirection_ = Direction::LEFT;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
