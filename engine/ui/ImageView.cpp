/*
 * A name is resolved to a frame by findPicture, kept by loadTexture and handed at draw time to one
 * of two inner nodes made in init: a plain sprite stretched over the content size, or a nine-slice
 * sprite sized to it. The setters only store values; draw copies the current flips, and for slices
 * the insets and size, into the inner node on each call. init therefore has to succeed before
 * anything is drawn.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Create.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

ImageView* ImageView::create() { return engine::create<ImageView>(); }

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(image, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    picture_ = Sprite::create();
    slices_ = Scale9Sprite::create();
    return true;
}

SpriteFrame* ImageView::findPicture(const std::string& image, TextureResType type) {
    if (image.empty()) return nullptr;
    if (type == TextureResType::PLIST) return SpriteFrameCache::getInstance().getSpriteFrameByName(image);
    Texture2D* texture = TextureCache::getInstance().addImage(image);
    return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}

void ImageView::loadTexture(const std::string& image, TextureResType type) {
    frame_ = findPicture(image, type);
    // adaptContentSize does not mark the size as explicit, so the next picture can resize the
    // widget again. A failed lookup keeps the previous size.
    if (frame_ && !hasExplicitSize()) adaptContentSize(frame_->getOriginalSize());
}

void ImageView::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!frame_) return;
    const Size& size = getContentSize();
    if (scale9_) {
        // The frame is handed over only when it differs from the one the slices already hold.
        if (slices_->getSpriteFrame() != frame_.get()) slices_->setSpriteFrame(frame_.get());
        slices_->setCapInsets(capInsets_);
        slices_->setContentSize(size);
        slices_->setFlippedX(flippedX_);
        slices_->setFlippedY(flippedY_);
        drawInner(slices_.get(), renderer, nodeToWorld, state);
        return;
    }
    picture_->setFlippedX(flippedX_);
    picture_->setFlippedY(flippedY_);
    drawStretched(picture_.get(), frame_.get(), 1.0f, renderer, nodeToWorld, state);
}

}  // namespace engine::ui
