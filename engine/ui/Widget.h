// Widget: the base of the touchable UI nodes (buttons, pictures, texts, bars, page views,
// layouts). It owns its touch listener (scene-graph priority, registered while touch is
// enabled), its enabled and bright flags and its pressed ("highlighted") state.
//
// Touches: a touch begins on the widget when the widget is touch enabled and enabled, it and
// every ancestor are visible, the point lies on its rectangle (content size at the anchor,
// transformed to world space with every ancestor's placement) and no clipping ancestor cuts the
// point away. The widget then claims the touch, swallowing it unless told otherwise, and its
// touch listeners hear began (0), moved (1) and, at the end, ended (2) when the touch ends on the
// widget, followed by the click listeners; otherwise cancelled (3) and no click. A widget that is
// disabled or hidden while a touch is held ends it as cancelled.
//
// Looks: a widget that is not bright draws its subtree dimmed (Button shows its disabled picture
// instead); a widget that clips its children draws its subtree only inside its rectangle. Listeners are called with the
// widget kept alive for the length of the call.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Sprite;
class SpriteFrame;
class Touch;
}  // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }

    // Listeners add up; each is called in the order added.
    void addTouchEventListener(TouchEventCallback callback);
    void addClickEventListener(ClickCallback callback);

    // Whether `worldPoint` lies on the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether an ancestor that clips its children cuts `worldPoint` away from this widget.
    bool isClippedAway(const Vec2& worldPoint) const;
    // Layouts and page views that draw their children only inside their rectangle say so.
    virtual bool isClippingChildren() const { return false; }

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }

    // A size set here is kept: pictures loaded later stretch to it instead of resizing the widget.
    void setContentSize(const Size& size) override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) override;

    // The colour a dimmed widget multiplies into its subtree.
    static constexpr Color3B DIMMED_COLOR{166, 166, 166};

protected:
    friend class engine::Creator;
    Widget() = default;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // False for widgets whose non-bright look is a picture of its own.
    virtual bool dimsWhenNotBright() const { return true; }

    void setHighlighted(bool highlighted);
    void emitTouchEvent(TouchEventType type);
    void emitClick();
    // Whether a touch at `worldPoint` still counts as on the widget.
    bool isTouchInside(const Vec2& worldPoint) const;
    // Draws a node the widget keeps for its looks (outside the child list) in the widget's space,
    // at the widget's global z-order.
    void drawInner(Node* inner, Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state);
    // Draws `frame` through `picture` stretched over the content box, times `zoom` about its
    // centre.
    void drawStretched(Sprite* picture, SpriteFrame* frame, float zoom, Renderer* renderer,
                       const AffineTransform& nodeToWorld, const DrawState& state);
    // Sets the content size without marking it as chosen by the user (see hasExplicitSize).
    void adaptContentSize(const Size& size);
    // True once setContentSize was called from outside: pictures then stretch to that size
    // instead of setting it.
    bool hasExplicitSize() const { return explicitSize_; }

private:
    void registerListener();
    void unregisterListener();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool explicitSize_ = false;
    Vec2 touchBeganPosition_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    std::vector<TouchEventCallback> touchListeners_;
    std::vector<ClickCallback> clickListeners_;
};

}  // namespace engine::ui
