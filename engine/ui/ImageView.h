// ImageView: a picture widget. The picture is a frame of the loaded atlases (or an image file),
// optionally nine-sliced with cap insets, optionally mirrored. The content size follows the
// picture unless a size was set, in which case the picture stretches (or nine-slices) to it. A
// picture that cannot be found leaves the widget without one (the cache logs the name).
// ImageViews take no touches unless touch is enabled (a full-screen one is a common backdrop).
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    enum class TextureResType { LOCAL, PLIST };  // an image file, or a frame of the atlases

    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::PLIST);
    bool init() override;

    // An empty name clears the picture.
    void loadTexture(const std::string& image, TextureResType type = TextureResType::PLIST);
    // The picture named `image`; null for "" or (with the cache's log line) one not found.
    static SpriteFrame* findPicture(const std::string& image, TextureResType type);
    SpriteFrame* getFrame() const { return frame_.get(); }

    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    // The centre slice in the picture's pixels, top-left origin; zero: the middle third.
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class engine::Creator;
    ImageView() = default;

private:
    RefPtr<SpriteFrame> frame_;
    RefPtr<Sprite> picture_;
    RefPtr<Scale9Sprite> slices_;
    bool scale9_ = false;
    Rect capInsets_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine::ui
