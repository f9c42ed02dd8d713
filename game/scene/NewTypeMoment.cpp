/*
 * Builds a short burst of pictures around one point and lets actions play it out. init clamps the
 * place to the screen, then adds the ring, the sparkles and two captions as children at one global
 * z order. Ring and sparkles remove themselves when their own actions end, while the captions stay
 * until the node goes. A picture that cannot be made is left out and the rest still plays.
 */
#include "game/scene/NewTypeMoment.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"

namespace {

constexpr int kSparkles = 8;
constexpr float kSparkleFlight = 150.0f;  // points a sparkle flies out
constexpr float kRingWidth = 300.0f;      // the ring's width at its largest, in points
constexpr float kZ = 3.0f;                // above a sale's sign and labels
// Candy colours that stand out on every planet's sky, light or dark.
constexpr engine::Color3B kRingColour{255, 111, 174};
constexpr engine::Color3B kSparkleColour{255, 196, 64};

// Gives null when the sprite cannot be made, so callers test the result before adding actions.
engine::Sprite* picture(engine::Node* parent, const std::string& frame, const engine::Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setGlobalZOrder(kZ);
    parent->addChild(sprite);
    return sprite;
}

// A caption that pops in after `delay`: from nothing, past its size, back to it.
void popIn(engine::Sprite* sprite, float delay, float size) {
    // Lets the result of picture be passed straight in.
    if (!sprite) return;
    sprite->setScale(0.0f);
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::ScaleTo::create(0.16f, size * 1.18f),
                                               engine::ScaleTo::create(0.1f, size)));
}

}  // namespace

NewTypeMoment* NewTypeMoment::create(const AlienData* alienData, const engine::Vec2& where) {
    return engine::create<NewTypeMoment>(alienData, where);
}

engine::Vec2 NewTypeMoment::placeOnScreen(const engine::Vec2& where) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // With a visible width of 720, x is held to 170..550, so 50 becomes 170. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow: at width
    // 300 both bounds are 170.
    return {std::clamp(where.x, kHalfWidth, std::max(kHalfWidth, visible.width - kHalfWidth)),
            std::clamp(where.y, kHalfHeight, std::max(kHalfHeight, visible.height - kHalfHeight))};
}

bool NewTypeMoment::init(const AlienData* alienData, const engine::Vec2& where) {
    if (!alienData || !Node::init()) return false;
    setPosition(placeOnScreen(where));

    if (engine::Sprite* ring = picture(this, "pop_burst.png", engine::Vec2::ZERO)) {
        // Scales by the picture's own width: one 150 wide grows from 0.4 to 2. A width of zero
        // would divide by zero, so it falls back to 1.
        float full = ring->getContentSize().width > 0 ? kRingWidth / ring->getContentSize().width : 1.0f;
        ring->setScale(full * 0.2f);
        ring->setColor(kRingColour);
        ring->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.45f, full), engine::FadeOut::create(0.6f)),
            engine::RemoveSelf::create()));
    }
    for (int i = 0; i < kSparkles; ++i) {
        engine::Sprite* sparkle = picture(this, "icon_sparkle.png", engine::Vec2::ZERO);
        if (!sparkle) break;
        // Eight sparkles sit 45 degrees apart, turned by 0.3 radians. Odd ones are smaller and fly
        // 112.5 points instead of 150.
        float angle = static_cast<float>(i) * 6.2831853f / kSparkles + 0.3f;
        float reach = kSparkleFlight * (i % 2 ? 0.75f : 1.0f);
        sparkle->setScale(i % 2 ? 0.6f : 0.85f);
        sparkle->setColor(kSparkleColour);
        sparkle->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(0.7f, engine::Vec2(std::cos(angle), std::sin(angle)) * reach),
                                  engine::RotateBy::create(0.7f, 160.0f), engine::FadeOut::create(0.8f)),
            engine::RemoveSelf::create()));
    }
    popIn(picture(this, "ribbon_new_type.png", engine::Vec2(0, 64)), 0.0f, 1.0f);
    if (const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(alienData->AlienType))
        popIn(picture(this, entry->NamePicName, engine::Vec2(0, 8)), 0.12f, 1.15f);

    // The wait of 1.4 seconds plus the 0.4 second fade adds up to kDuration.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDuration - 0.4f), engine::FadeOut::create(0.4f),
                                       engine::RemoveSelf::create()));
    PlaySound(SoundId::QuickTaps);
    return true;
}
