/*
 * Keeps an alien's record and its picture in step. A change of level or type runs in a fixed
 * order: new values first, then the wobble and pop actions stop, then the sprite is rescaled, a
 * new body is built and its mass is set. Nourished and starving seconds add up separately: the
 * first make the alien ready to react, the second turn it into the dead type through ResetAlien.
 * Death is read from the catalogue record, so ageing and feeding have no effect once that record
 * is the dead one.
 */
#include "game/field/Alien.h"

#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/data/GameRandom.h"
#include "game/data/Saturating.h"

namespace {

// Turn angle (clockwise degrees) per screen direction; any other value stands upright.
float rotationFor(eScreenDirection direction) {
    // The feet point down at 0, so a quarter turn clockwise (90) swings them to the left edge and
    // -90 to the right.
    switch (direction) {
        case eScreenDirection_Up: return 180.0f;
        case eScreenDirection_Down: return 0.0f;
        case eScreenDirection_Left: return 90.0f;
        case eScreenDirection_Right: return -90.0f;
    }
    return 0.0f;
}

}  // namespace

Alien* Alien::create(TheFieldAlienData theFieldAlienData, const AlienData* alienData) {
    return engine::create<Alien>(theFieldAlienData, alienData);
}

Alien::~Alien() {
    // The body was given this alien as its owner; clearing that keeps a body still referenced
    // elsewhere from pointing at a destroyed alien.
    if (engine::PhysicsBody* body = m_sprite ? m_sprite->getPhysicsBody() : nullptr) body->setOwner(nullptr);
}

void Alien::update(float) {}

bool Alien::init(TheFieldAlienData theFieldAlienData, const AlienData* alienData) {
    m_theFieldAlienData = theFieldAlienData;
    m_alienData = alienData;
    m_CanChgState = false;
    engine::Sprite* sprite = alienData ? engine::Sprite::createWithSpriteFrameName(alienData->PicName) : nullptr;
    // An empty sprite stands in for a missing record or picture, because AlienMgr::AddAlien uses
    // getsprite() without a null check.
    if (!sprite) sprite = engine::Sprite::create();
    m_sprite = sprite;
    addChild(m_sprite);
    m_sprite->setPosition(m_theFieldAlienData.AlienPos);
    applyLevelScale();
    ReSetPhysicsBody();
    RefreshMass();
    return true;
}

engine::Sprite* Alien::getsprite() const { return m_sprite; }

void Alien::setsprite(engine::Sprite* sprite) { m_sprite = sprite; }

engine::Node* Alien::getPhysicsNode() const { return nullptr; }

const AlienData* Alien::getalienData() const { return m_alienData; }

TheFieldAlienData Alien::gettheFieldAlienData() const { return m_theFieldAlienData; }

// Replaces the record only: scale, body and mass keep following the old level until SetLv or
// ResetAlien runs.
void Alien::settheFieldAlienData(TheFieldAlienData theFieldAlienData) { m_theFieldAlienData = theFieldAlienData; }

bool Alien::getCanChgState() const { return m_CanChgState; }

void Alien::setCanChgState(bool canChgState) { m_CanChgState = canChgState; }

// Giving the sprite the new body takes the old one out of the physics world (at the end of the
// step when this runs inside a contact callback).
void Alien::ReSetPhysicsBody() {
    if (!m_sprite) return;
    // At a scale of 0.5 the radius is 130 x 0.5 x 0.5 - 10 = 22.5. The scale has to stay above 10
    // / 65, about 0.154, for the radius to be positive.
    float radius = kBaseWidth * 0.5f * DataDefine::GetInstance()->GetLvScale(m_theFieldAlienData.AlienLv) - 10.0f;
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(radius, engine::PhysicsMaterial(0.0f, 1.0f, 0.0f));
    body->setCategoryBitmask(kCategoryBitmask);
    body->setContactTestBitmask(kContactTestBitmask);
    body->setRotationEnable(false);
    body->setLinearDamping(0.0f);
    body->setAngularDamping(0.0f);
    body->setOwner(this);
    m_sprite->setPhysicsBody(body);
    // Each rebuilt body costs one draw (odd goes left, even goes right), so a level or type change
    // also moves the random sequence on by one.
    body->setVelocity(GameRandom::draw() % 2 ? engine::Vec2(-200.0f, 700.0f) : engine::Vec2(200.0f, 700.0f));
    body->setVelocityLimit(m_theFieldAlienData.AlienLv <= 3 ? 2500.0f : 400.0f);
}

void Alien::RefreshMass() {
    engine::PhysicsBody* body = m_sprite ? m_sprite->getPhysicsBody() : nullptr;
    if (!body || !m_alienData) return;
    float mass =
        static_cast<float>(m_alienData->Mass) * DataDefine::GetInstance()->GetLvScale(m_theFieldAlienData.AlienLv);
    // addMass takes a difference, not a total: a body of mass 4 that should weigh 10 is given 6.
    if (mass > 0.0f) body->addMass(mass - body->getMass());
}

void Alien::RemovePhysicsBody() {
    if (!m_sprite) return;
    if (engine::PhysicsBody* body = m_sprite->getPhysicsBody()) body->removeAllShapes();
}

void Alien::setPhysicsBody(engine::PhysicsBody* body) {
    RemovePhysicsBody();
    if (body) body->setOwner(this);
    if (m_sprite) m_sprite->setPhysicsBody(body);
}

void Alien::SetPhysicsMaterial(const engine::PhysicsMaterial& material) {
    engine::PhysicsBody* body = m_sprite ? m_sprite->getPhysicsBody() : nullptr;
    if (!body) return;
    // The material sits on the shapes, so it is lost when a level or type change builds a new body
    // and has to be set again afterwards.
    for (const engine::RefPtr<engine::PhysicsShape>& shape : body->getShapes()) shape->setMaterial(material);
}

void Alien::Rotate(eScreenDirection direction) {
    if (!m_sprite) return;
    // A turn still running is dropped first, so two turns never pull the sprite towards different
    // angles; the new one starts from the angle reached so far.
    m_sprite->stopActionByTag(kRotateActionTag);
    engine::Action* turn = engine::RotateTo::create(0.5f, rotationFor(direction));
    turn->setTag(kRotateActionTag);
    m_sprite->runAction(turn);
}

engine::Rect Alien::getCollisionArea() const {
    if (!m_sprite) return engine::Rect::ZERO;
    engine::Vec2 centre = m_sprite->getPosition();
    // The rectangle ignores the sprite's rotation: a 130 x 109 picture at scale 0.5 gives 65 x
    // 54.5 even when the alien lies on its side.
    if (engine::Node* parent = m_sprite->getParent()) centre = parent->convertToWorldSpace(centre);
    float width = m_sprite->getContentSize().width * m_sprite->getScaleX();
    float height = m_sprite->getContentSize().height * m_sprite->getScaleY();
    return engine::Rect(centre.x - width * 0.5f, centre.y - height * 0.5f, width, height);
}

void Alien::OnTouch() {
    // The tag doubles as the "already wobbling" flag. Returning here also means that a repeated
    // poke plays no sound and uses no draw.
    if (!m_sprite || m_sprite->getActionByTag(kWobbleActionTag)) return;
    constexpr SoundId kPokeSounds[] = {SoundId::Wall, SoundId::Touch_1, SoundId::Touch_2};
    PlaySound(kPokeSounds[GameRandom::draw() % 3]);
    float s = DataDefine::GetInstance()->GetLvScale(m_theFieldAlienData.AlienLv);
    float big = static_cast<float>(static_cast<double>(s) * 1.3);
    // Three rounds of wide then tall take 0.6 s and the last step 0.1 s. At scale 0.5 the
    // stretched side reaches 0.65; the last step is needed because a round ends with the height
    // still stretched.
    engine::Action* wobble = engine::Sequence::create(
        engine::Repeat::create(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, big, s), engine::ScaleTo::create(0.1f, s, big)), 3),
        engine::ScaleTo::create(0.1f, s));
    wobble->setTag(kWobbleActionTag);
    m_sprite->runAction(wobble);
}

void Alien::Pop() {
    if (!m_sprite) return;
    m_sprite->stopActionByTag(kPopActionTag);
    float s = DataDefine::GetInstance()->GetLvScale(m_theFieldAlienData.AlienLv);
    // Starts squeezed at 0.7 of the level's scale, then runs through 1.45 and 0.9 back to 1 in
    // 0.25 s. A pop that interrupts another restarts from here.
    m_sprite->setScale(s * 0.7f);
    engine::Action* pop =
        engine::Sequence::create(engine::ScaleTo::create(0.1f, s * 1.45f), engine::ScaleTo::create(0.08f, s * 0.9f),
                                 engine::ScaleTo::create(0.07f, s));
    pop->setTag(kPopActionTag);
    m_sprite->runAction(pop);
}

bool Alien::AddTimeAge(int seconds) {
    if (isDead()) return false;
    // Saturates because a long absence can arrive as one large step; a wrapped negative sum would
    // put the alien back before its growing time.
    m_theFieldAlienData.HaveNutrientTime = SaturatingAdd(m_theFieldAlienData.HaveNutrientTime, seconds);
    if (m_theFieldAlienData.HaveNutrientTime >=
        DataDefine::GetInstance()->GetGrowingUpTime(m_theFieldAlienData.AlienLv))
        m_CanChgState = true;
    return m_CanChgState;
}

bool Alien::AddNotHaveNutrientTime(int seconds) {
    if (isDead()) return false;
    m_theFieldAlienData.NotHaveNutrientTime = SaturatingAdd(m_theFieldAlienData.NotHaveNutrientTime, seconds);
    // Death comes when the sum reaches the limit, not one second later. ResetAlien zeroes both
    // times, and later calls return false at the isDead() check, so a death is reported once.
    if (m_theFieldAlienData.NotHaveNutrientTime < DataDefine::GetInstance()->GetDeadTime()) return false;
    ResetAlien(DataDefine::GetInstance()->GetAlienData(eAlienType_Dead), m_theFieldAlienData.AlienLv);
    return true;
}

void Alien::ClearHaveNutrientData() {
    m_theFieldAlienData.HaveNutrientTime = 0;
    m_CanChgState = false;
}

void Alien::ClearNotHaveNutrientData() { m_theFieldAlienData.NotHaveNutrientTime = 0; }

void Alien::SetLv(int lv) {
    m_theFieldAlienData.AlienLv = lv;
    m_theFieldAlienData.HaveNutrientTime = 0;
    m_theFieldAlienData.NotHaveNutrientTime = 0;
    // Both actions hold the scale they were started with and would drag the sprite back to the old
    // level's size.
    if (m_sprite) m_sprite->stopActionByTag(kWobbleActionTag);
    if (m_sprite) m_sprite->stopActionByTag(kPopActionTag);
    applyLevelScale();
    ReSetPhysicsBody();
    RefreshMass();
}

void Alien::ResetAlien(const AlienData* alienData, int lv) {
    if (!alienData) {
        engine::log("Alien::ResetAlien without a catalogue record; the alien stays as it is");
        return;
    }
    m_alienData = alienData;
    m_theFieldAlienData.AlienLv = lv;
    m_theFieldAlienData.HaveNutrientTime = 0;
    m_theFieldAlienData.NotHaveNutrientTime = 0;
    m_CanChgState = false;
    if (m_sprite) m_sprite->setSpriteFrame(alienData->PicName);
    // Must follow the new m_alienData, which isDead() reads, and precede the rescale and the new
    // body, which use the level. A dead alien from level 1 or 2 ends at 2, one from level 3 to 5
    // at 3.
    if (isDead()) m_theFieldAlienData.AlienLv = lv > 2 ? 3 : 2;
    if (m_sprite) m_sprite->stopActionByTag(kWobbleActionTag);
    if (m_sprite) m_sprite->stopActionByTag(kPopActionTag);
    applyLevelScale();
    ReSetPhysicsBody();
    RefreshMass();
}

void Alien::EatFood(const FoodData* foodData) {
    if (!foodData || isDead()) return;
    // Time is added first, against the old level's growing time. If the food also raises the
    // level, SetLv zeroes that time again, but a readiness gained here stays.
    AddTimeAge(foodData->GrowTime);
    if (foodData->AddLv > 0 && m_theFieldAlienData.AlienLv <= 4) SetLv(m_theFieldAlienData.AlienLv + 1);
}

bool Alien::isDead() const { return m_alienData && m_alienData->AlienType == eAlienType_Dead; }

void Alien::applyLevelScale() {
    if (m_sprite) m_sprite->setScale(DataDefine::GetInstance()->GetLvScale(m_theFieldAlienData.AlienLv));
}
