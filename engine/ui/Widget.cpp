/*
 * Touches arrive through a listener that exists only while touch is enabled and whose callbacks
 * lead to the virtual onTouch methods. These test the point against the widget, its visibility and
 * the clipping ancestors, update the highlight, and then tell the registered listeners. For
 * drawing, visit adds dimming and a clip region around Node::visit, while drawInner and
 * drawStretched let subclasses draw helper nodes as if they were children. Sizes come in two
 * kinds: setContentSize records a caller's choice, and adaptContentSize follows the content
 * without recording one.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/ClipRegion.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace engine::ui {

Widget* Widget::create() { return engine::create<Widget>(); }

bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return Node::init();
}

// The listener's callbacks hold a bare this, so it must be unregistered before the widget is gone.
Widget::~Widget() { unregisterListener(); }

void Widget::setTouchEnabled(bool enabled) {
    // Without this check, enabling twice would replace listener_ while the first listener stayed
    // registered.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) registerListener();
    else unregisterListener();
}

void Widget::registerListener() {
    listener_ = EventListenerTouchOneByOne::create();
    // The setting is kept in the widget as well, so it survives touch being switched off and on,
    // which makes a new listener.
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    if (listener_->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    // The listener stays registered; isTouchInside refuses new touches instead. A touch already
    // under way when the widget is disabled ends as CANCELED, without a click.
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

void Widget::setBright(bool bright) { bright_ = bright; }

void Widget::setHighlighted(bool highlighted) { highlighted_ = highlighted; }

void Widget::addTouchEventListener(TouchEventCallback callback) {
    if (callback) touchListeners_.push_back(std::move(callback));
}

void Widget::addClickEventListener(ClickCallback callback) {
    if (callback) clickListeners_.push_back(std::move(callback));
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // The point is converted into the widget's own space, so rotation and scale are accounted for.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isClippedAway(const Vec2& worldPoint) const {
    // Looks at all ancestors, not just the parent, since a clipping widget may sit several levels
    // up. Plain nodes in between are passed over.
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        auto* widget = dynamic_cast<Widget*>(ancestor);
        if (widget && widget->isClippingChildren() && !widget->hitTest(worldPoint)) return true;
    }
    return false;
}

bool Widget::isTouchInside(const Vec2& worldPoint) const {
    return enabled_ && isVisibleInTree() && hitTest(worldPoint) && !isClippedAway(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !isTouchInside(touch->getLocation())) return false;
    // A callback may remove the widget and release its last other reference; this one keeps it
    // alive until the method returns. The other touch handlers do the same.
    RefPtr<Widget> keepAlive(this);
    touchBeganPosition_ = touch->getLocation();
    setHighlighted(true);
    emitTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    // The highlight follows the finger: it goes off outside the widget and comes back on return,
    // while MOVED is sent in both cases.
    setHighlighted(isTouchInside(touch->getLocation()));
    emitTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    // Decided once, before listeners run, so a click follows ENDED even if a listener moves or
    // disables the widget in between. A release outside gives CANCELED and no click.
    bool inside = isTouchInside(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        emitTouchEvent(TouchEventType::ENDED);
        emitClick();
    } else {
        emitTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch*, Event*) {
    RefPtr<Widget> keepAlive(this);
    setHighlighted(false);
    emitTouchEvent(TouchEventType::CANCELED);
}

void Widget::emitTouchEvent(TouchEventType type) {
    // Copied: a listener may add listeners.
    std::vector<TouchEventCallback> listeners = touchListeners_;
    for (const TouchEventCallback& callback : listeners) callback(this, type);
}

void Widget::emitClick() {
    // Copied for the same reason as in emitTouchEvent.
    std::vector<ClickCallback> listeners = clickListeners_;
    for (const ClickCallback& callback : listeners) callback(this);
}

void Widget::setContentSize(const Size& size) {
    explicitSize_ = true;
    Node::setContentSize(size);
}

// Calls the Node version directly, which leaves explicitSize_ alone and also bypasses overrides of
// setContentSize in subclasses.
void Widget::adaptContentSize(const Size& size) { Node::setContentSize(size); }

void Widget::drawInner(Node* inner, Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!inner) return;
    // The inner node is not a child, so it has to be given the widget's global order before each
    // draw.
    inner->setGlobalZOrder(getGlobalZOrder());
    // The widget's own transform is passed as the parent transform, so the inner node's position
    // and scale count in the widget's space.
    inner->visit(renderer, nodeToWorld, state);
}

void Widget::drawStretched(Sprite* picture, SpriteFrame* frame, float zoom, Renderer* renderer,
                           const AffineTransform& nodeToWorld, const DrawState& state) {
    if (picture->getSpriteFrame() != frame) picture->setSpriteFrame(frame);
    const Size& size = getContentSize();
    Size pictureSize = frame->getOriginalSize();
    // Centred so that zoom grows the picture evenly on all sides.
    picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    picture->setPosition(size.width / 2, size.height / 2);
    // A picture 50 wide in a widget 100 wide gets scale 2, or 2.2 with a zoom of 1.1. A picture
    // without width gets 0 instead of a division by zero.
    picture->setScaleX(pictureSize.width > 0 ? size.width / pictureSize.width * zoom : 0.0f);
    picture->setScaleY(pictureSize.height > 0 ? size.height / pictureSize.height * zoom : 0.0f);
    drawInner(picture, renderer, nodeToWorld, state);
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) {
    // Dimming is mixed into the state handed to Node::visit, just as if it came from the parent.
    DrawState state = bright_ || !dimsWhenNotBright() ? parent : parent.combine(255, DIMMED_COLOR);
    if (!renderer || !isVisible() || !isClippingChildren()) {
        Node::visit(renderer, parentToWorld, state);
        return;
    }
    // Needed only for the clip corners; Node::visit is still given parentToWorld.
    AffineTransform toWorld = AffineTransform::concat(parentToWorld, getNodeToParentTransform());
    const Size& size = getContentSize();
    // The corners go round the edge in order. Transforming each one lets the clip area turn and
    // scale with the widget.
    Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({size.width, 0}), toWorld.apply({size.width, size.height}),
                       toWorld.apply({0, size.height})};
    renderer->pushClip(ClipRegion::insideQuad(corners));
    Node::visit(renderer, parentToWorld, state);
    // Each pushed clip must be popped, or it would go on cutting whatever is drawn after this
    // widget.
    renderer->popClip();
}

}  // namespace engine::ui
