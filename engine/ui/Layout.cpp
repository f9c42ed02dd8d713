/*
 * The background is drawn in two optional layers: a colour quad built here from the transformed
 * corners of the content size, then a picture through one of two inner sprites made in init. The
 * colour goes to the renderer first so that the picture lies over it.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"

namespace engine::ui {

Layout* Layout::create() { return engine::create<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    picture_ = Sprite::create();
    slices_ = Scale9Sprite::create();
    return true;
}

void Layout::setBackgroundImage(const std::string& frameName) {
    backgroundImage_ = ImageView::findPicture(frameName, ImageView::TextureResType::PLIST);
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!renderer) return;
    const Size& size = getContentSize();
    if (backgroundColorEnabled_) {
        // The fill's own colour and opacity are combined with the inherited state, so a faded or
        // tinted parent affects it too.
        DrawState fill = state.combine(backgroundOpacity_, backgroundColor_);
        Color4B color(fill.color, fill.opacity);
        // Row order: bottom-left, bottom-right, top-left, top-right. This is not the walk round
        // the edge that Widget::visit uses for its clip corners.
        Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) quad[i] = {nodeToWorld.apply(corners[i]), color, {0, 0}};
        renderer->addQuad(getGlobalZOrder(), nullptr, BlendMode::Normal, quad);
    }
    if (!backgroundImage_) return;
    if (scale9_) {
        if (slices_->getSpriteFrame() != backgroundImage_.get()) slices_->setSpriteFrame(backgroundImage_.get());
        slices_->setCapInsets(capInsets_);
        slices_->setContentSize(size);
        drawInner(slices_.get(), renderer, nodeToWorld, state);
        return;
    }
    drawStretched(picture_.get(), backgroundImage_.get(), 1.0f, renderer, nodeToWorld, state);
}

}  // namespace engine::ui
