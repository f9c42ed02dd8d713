/*
 * Runs the field's population: it owns the list of aliens, a running total of their areas, and the
 * timers that age, starve, replay and feed them. AlienAction is the centre: it picks grow, split
 * or mix for an alien and changes the list and the total accordingly. The total decides whether
 * the field is full, which in turn sets the aliens' material and the physics world's resting
 * sleep. Because aliens change level by themselves when they eat, the feeding code recounts the
 * total, while the reactions adjust it by differences. A new body loses its material, so reactions
 * set it again on the alien they changed.
 */
#include "game/field/AlienMgr.h"

#include <algorithm>
#include <cfloat>
#include <map>

#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/DataDefine.h"
#include "game/data/GameRandom.h"
#include "game/field/Alien.h"
#include "game/user/UserDataMgr.h"

namespace {

// A timer is stopped by the key it was scheduled under, so both calls have to use the same
// constant.
const char* const kTimerKey = "Timer";
const char* const kElapsedTimerKey = "ElapsedTimer";
const char* const kUpAlienLvTimerKey = "UpAlienLvTimer";
// A full field's aliens that have moved slower than this (points per second of simulated time)
// for this long sleep until something moves them; a settled heap jitters at a few points a second.
constexpr float kRestingSleepSeconds = 0.5f;
constexpr float kRestingSpeed = 30.0f;

// Area of one alien per level: the square of 130 x the level's scale.
const std::map<int, int> kAlienAreaByLv = {
    // level  area
    {2, 4225},
    {3, 10816},
    {4, 24336},
    {5, 43264},
};
// Used for level 1 and for levels not in the map: 676 is 26 x 26, which by the rule above is a
// scale of 0.2.
constexpr int kOtherLvArea = 676;

const std::map<eAlienAction, const char*> kStatusPicture = {
    {eAlienAction_Grow, "Status_01.png"},
    {eAlienAction_Split, "Status_02.png"},
    {eAlienAction_Mix, "Status_03.png"},
};

int levelOf(const Alien* alien) { return alien->gettheFieldAlienData().AlienLv; }

}  // namespace

AlienMgr* AlienMgr::create() { return engine::create<AlienMgr>(); }

AlienMgr::~AlienMgr() = default;

bool AlienMgr::init() {
    m_HaveCanChgStateCount = 0;
    m_HaveNutrient = false;
    m_TopY = engine::Director::getInstance()->getVisibleSize().height;
    m_BottomY = 0.0f;
    // The total does not start at 0: areas from AddAlien go on top of this value until
    // RefreshAllAlienArea recounts from the list.
    m_AllAlienTotalArea = kFullFieldArea;
    m_ScreenDirection = eScreenDirection_Down;
    m_ElapsedCount = 0;
    m_AllDeadAfterElapsed = false;
    m_UpAlienLvTicks = 0;
    m_UpAlienLvFood = nullptr;
    return true;
}

std::vector<Alien*> AlienMgr::getAlienVec() const { return m_AlienVec; }
// Swaps the list only. Child nodes and the area total stay as they were, so a recount has to
// follow.
void AlienMgr::setAlienVec(std::vector<Alien*> alienVec) { m_AlienVec = std::move(alienVec); }
int AlienMgr::getHaveCanChgStateCount() const { return m_HaveCanChgStateCount; }
void AlienMgr::setHaveCanChgStateCount(int count) { m_HaveCanChgStateCount = count; }
float AlienMgr::getTopY() const { return m_TopY; }
void AlienMgr::setTopY(float topY) { m_TopY = topY; }
float AlienMgr::getBottomY() const { return m_BottomY; }
void AlienMgr::setBottomY(float bottomY) { m_BottomY = bottomY; }
int AlienMgr::getAllAlienTotalArea() const { return m_AllAlienTotalArea; }
eScreenDirection AlienMgr::getScreenDirection() const { return m_ScreenDirection; }
ePlanetType AlienMgr::getPlanetType() const { return m_PlanetType; }
eBuildingType AlienMgr::getBulidingType() const { return m_BulidingType; }

int AlienMgr::GetAlienArea(int lv) const {
    auto found = kAlienAreaByLv.find(lv);
    return found == kAlienAreaByLv.end() ? kOtherLvArea : found->second;
}

// --- area and bounciness ----------------------------------------------------------------------

void AlienMgr::RefreshAllAlienArea() {
    m_AllAlienTotalArea = 0;
    for (Alien* alien : m_AlienVec) m_AllAlienTotalArea += GetAlienArea(levelOf(alien));
    // Forced, because an alien that changed level has a new body with its own material even when
    // the field was full before and still is.
    ApplyFieldFullness(true);
}

void AlienMgr::ApplyFieldFullness(bool force) {
    const bool full = isFull();
    // Acts only when the field crosses between full and not full, so frequent callers do not touch
    // every body each time. An alien rebuilt without such a crossing needs its material set
    // separately.
    if (full == m_FullApplied && !force) return;
    m_FullApplied = full;
    SetAllAlienPhysicsMaterial(full ? kFullMaterial : kNormalMaterial);
    ApplyRestingSleep();
}

void AlienMgr::ApplyRestingSleep() const {
    // The physics world hangs on the scene, which is found by climbing to the topmost node.
    // Outside a scene this does nothing, and onEnter() repeats the call once there is one.
    engine::Node* root = const_cast<AlienMgr*>(this);
    while (root->getParent() != nullptr) root = root->getParent();
    auto* scene = dynamic_cast<engine::Scene*>(root);
    if (engine::PhysicsWorld* world = scene != nullptr ? scene->getPhysicsWorld() : nullptr)
        world->setRestingSleep(m_FullApplied ? kRestingSleepSeconds : 0.0f, kRestingSpeed);
}

void AlienMgr::onEnter() {
    engine::Node::onEnter();
    ApplyRestingSleep();
}

void AlienMgr::SetAllAlienPhysicsMaterial(const engine::PhysicsMaterial& material) {
    for (Alien* alien : m_AlienVec) alien->SetPhysicsMaterial(material);
}

Alien* AlienMgr::AddAlien(TheFieldAlienData theFieldAlienData, const AlienData* alienData, engine::Vec2 pos) {
    if (!alienData) {
        engine::log("AlienMgr::AddAlien without a catalogue record: no alien added");
        return nullptr;
    }
    // The area is taken from the level in the passed data, and DestroyAlien later subtracts by the
    // level at that time. Any level change in between must move the total by the difference.
    m_AllAlienTotalArea += GetAlienArea(theFieldAlienData.AlienLv);
    Alien* alien = Alien::create(theFieldAlienData, alienData);
    m_AlienVec.push_back(alien);
    // Overrides the AlienPos that init() has just used; a split relies on this to place the child
    // on its parent.
    alien->getsprite()->setPosition(pos);
    addChild(alien);
    alien->Rotate(m_ScreenDirection);
    // Replaces the velocity drawn while the body was built, so one new alien costs two draws. Here
    // an even number goes left, whereas in ReSetPhysicsBody an odd one does.
    if (engine::PhysicsBody* body = alien->getsprite()->getPhysicsBody())
        body->setVelocity(GameRandom::draw() % 2 == 0 ? engine::Vec2(-500.0f, 10.0f) : engine::Vec2(500.0f, 10.0f));
    // On a field that is already full, ApplyFieldFullness returns early and would leave the
    // newcomer with its starting material.
    if (m_FullApplied) alien->SetPhysicsMaterial(kFullMaterial);
    ApplyFieldFullness();
    return alien;
}

void AlienMgr::DestroyAlien(Alien* alien) {
    if (!alien) return;
    // This shortens m_AlienVec, so it must not run inside a loop over that list. The alien has to
    // be on the field, since its area is subtracted without a check.
    std::erase(m_AlienVec, alien);
    m_AllAlienTotalArea -= GetAlienArea(levelOf(alien));
    // Kept alive to the end of the frame: a contact callback may still hold it.
    alien->retain();
    alien->removeFromParentAndCleanup(true);
    alien->autorelease();
    ApplyFieldFullness();
}

void AlienMgr::SetEnvironment(ePlanetType planetType, eBuildingType bulidingType) {
    m_PlanetType = planetType;
    m_BulidingType = bulidingType;
}

void AlienMgr::Rotate(eScreenDirection direction) {
    // Remembered so that aliens added later turn the same way.
    m_ScreenDirection = direction;
    for (Alien* alien : m_AlienVec) alien->Rotate(direction);
}

// --- nutrient ---------------------------------------------------------------------------------

void AlienMgr::StartTimer() {
    schedule([this](float dt) { Timer(dt); }, 1.0f, kTimerKey);
}

void AlienMgr::StopTimer() {
    unschedule(kTimerKey);
    unschedule(kElapsedTimerKey);
    m_ElapsedCount = 0;
    m_AllDeadAfterElapsed = false;
}

void AlienMgr::Timer(float) {
    if (m_HaveNutrient) {
        std::size_t count = m_AlienVec.size();
        // Small populations age faster: up to 2 aliens gain 6 per tick, 3 to 9 gain 3, and 10 or
        // more gain 1. A growing time of 60 thus takes 10 ticks for a pair and 60 for a crowd.
        int step = count <= 2 ? 6 : count > 9 ? 1 : 3;
        // A full field stops ageing only; the starving branch below has no such check.
        if (isFull()) return;
        for (Alien* alien : m_AlienVec)
            if (alien->AddTimeAge(step)) ++m_HaveCanChgStateCount;
    } else {
        for (Alien* alien : m_AlienVec) alien->AddNotHaveNutrientTime(1);
    }
}

void AlienMgr::SetHaveNutrient(bool haveNutrient) {
    // Repeating the current state must not clear anything, or frequent calls would keep the clocks
    // near 0. A real change clears only the clock of the state just left.
    if (haveNutrient == m_HaveNutrient) return;
    m_HaveNutrient = haveNutrient;
    if (haveNutrient) {
        for (Alien* alien : m_AlienVec) alien->ClearNotHaveNutrientData();
    } else {
        m_HaveCanChgStateCount = 0;
        for (Alien* alien : m_AlienVec) alien->ClearHaveNutrientData();
    }
}

void AlienMgr::InitHaveNutrient(bool haveNutrient, int seconds) {
    // Unlike SetHaveNutrient, this clears no clock: the seconds are added in one step to what each
    // alien already has.
    m_HaveNutrient = haveNutrient;
    for (Alien* alien : m_AlienVec) {
        if (haveNutrient) {
            alien->AddTimeAge(seconds);
        } else if (alien->AddNotHaveNutrientTime(seconds)) {
            alien->ResetAlien(DataDefine::GetInstance()->GetAlienData(eAlienType_Dead), levelOf(alien));
            // Dying built a new body, so the field's material has to go on again.
            alien->SetPhysicsMaterial(materialForTotal());
        }
    }
}

// --- replay -----------------------------------------------------------------------------------

void AlienMgr::StartElapsedTimer(int count, bool allDeadAtEnd) {
    // One reaction runs per 0.05 s tick, and the end is noticed on the tick after the last: a
    // count of 3 reacts on three ticks and finishes on the fourth.
    m_ElapsedCount = count;
    m_AllDeadAfterElapsed = allDeadAtEnd;
    schedule([this](float dt) { ElapsedTimer(dt); }, 0.05f, kElapsedTimerKey);
}

void AlienMgr::ElapsedTimer(float) {
    // The empty check also protects the modulo below from a zero count. A full field ends the
    // replay early and drops the reactions still due.
    if (m_ElapsedCount < 1 || isFull() || m_AlienVec.empty()) {
        m_ElapsedCount = 0;
        unschedule(kElapsedTimerKey);
        if (m_AllDeadAfterElapsed) {
            m_AllDeadAfterElapsed = false;
            AllDead();
        } else {
            StartTimer();
        }
        return;
    }
    --m_ElapsedCount;
    long count = static_cast<long>(m_AlienVec.size());
    long i = GameRandom::draw() % count;
    long j = GameRandom::draw() % count;
    // Drawing the same alien twice counts as hitting the wall, so a lone alien always gets wall
    // hits. Both draws are made in either case.
    if (i == j) {
        AlienAction(eHitType_Wall, m_AlienVec[j], nullptr);
    } else {
        AlienAction(eHitType_Alien, m_AlienVec[i], m_AlienVec[j]);
    }
}

void AlienMgr::AllDead() {
    const AlienData* dead = DataDefine::GetInstance()->GetAlienData(eAlienType_Dead);
    // The current level is passed on, and ResetAlien maps it to 2 or 3 for the dead type.
    for (Alien* alien : m_AlienVec) alien->ResetAlien(dead, levelOf(alien));
    StartTimer();
}

// --- reactions --------------------------------------------------------------------------------

void AlienMgr::AlienAction(eHitType hitType, Alien* alien, Alien* partner) {
    if (!alien) return;
    DataDefine* data = DataDefine::GetInstance();
    // Read before the reaction, as a split later picks the child's type from it.
    eAlienType type = alien->getalienData()->AlienType;
    eAlienType partnerType = partner ? partner->getalienData()->AlienType : eAlienType_0;
    if (type == eAlienType_Dead || partnerType == eAlienType_Dead) return;

    int playerLv = UserDataMgr::GetInstance()->getPlayerLv();
    // Handed to CheckAlienCanMix to receive the merged type, which the mix case then looks up.
    eAlienType mixType = eAlienType_0;
    bool canMix = partner && data->CheckAlienCanMix(alien->getalienData(), partner->getalienData(), m_PlanetType,
                                                    m_BulidingType, mixType, playerLv);
    // A new player's small field splits its big aliens without a draw.
    bool splitAtOnce = playerLv == 1 && m_AlienVec.size() <= 5 && levelOf(alien) > 3;
    eAlienAction action =
        splitAtOnce ? eAlienAction_Split : data->GetRandomAlienAction(hitType, levelOf(alien), canMix);

    switch (action) {
        case eAlienAction_Grow: {
            int before = GetAlienArea(levelOf(alien));
            alien->SetLv(levelOf(alien) + 1);
            // Only the difference is added: from level 2 to 3 it is 10816 - 4225 = 6591. The old
            // area has to be read before SetLv.
            m_AllAlienTotalArea += GetAlienArea(levelOf(alien)) - before;
            alien->setCanChgState(false);
            // Set directly because ApplyFieldFullness reaches the aliens only when the full state
            // changes.
            alien->SetPhysicsMaterial(materialForTotal());
            ApplyFieldFullness();
            ShowAlienActionSprite(eAlienAction_Grow, alien->getsprite()->getPosition());
            break;
        }
        case eAlienAction_Split: {
            // A refused split leaves at once, so the alien stays ready and the ready count is not
            // lowered.
            if (!splitAtOnce && m_AlienVec.size() >= static_cast<std::size_t>(kSplitCrowdLimit)) return;
            // A level 1 alien cannot shrink; it keeps its level and still gains a child.
            if (levelOf(alien) > 1) {
                int before = GetAlienArea(levelOf(alien));
                alien->SetLv(levelOf(alien) - 1);
                m_AllAlienTotalArea += GetAlienArea(levelOf(alien)) - before;
                alien->SetPhysicsMaterial(materialForTotal());
            }
            // AddAlien adds the child's area and checks fullness, so this case needs no call of
            // its own. It can return null for a missing record, which PopAlien accepts.
            eAlienType childType = data->GetRandomAlienSynthesisType(type);
            Alien* child =
                AddAlien(TheFieldAlienData(), data->GetAlienData(childType), alien->getsprite()->getPosition());
            alien->setCanChgState(false);
            ShowAlienActionSprite(eAlienAction_Split, alien->getsprite()->getPosition());
            PopAlien(alien);
            PopAlien(child);
            break;
        }
        case eAlienAction_Mix: {
            if (!partner) return;
            // The merged type's merge chance is drawn for and not used: the merge always happens.
            const AlienData* mixed = data->GetAlienData(mixType);
            // Removing this draw would shift every later number of a scripted source.
            if (mixed && mixed->MixRate <= 99) GameRandom::draw();
            int before = GetAlienArea(levelOf(alien));
            alien->ResetAlien(mixed, 1);
            alien->SetPhysicsMaterial(materialForTotal());
            // The first alien survives as the merged one at level 1, and DestroyAlien takes off
            // the partner's area and checks fullness. Two level 2 aliens go from 8450 to 676.
            m_AllAlienTotalArea += GetAlienArea(1) - before;
            DestroyAlien(partner);
            ShowAlienActionSprite(eAlienAction_Mix, alien->getsprite()->getPosition());
            PopAlien(alien);
            break;
        }
    }
    if (m_HaveCanChgStateCount > 0) --m_HaveCanChgStateCount;
}

void AlienMgr::ShowAlienActionSprite(eAlienAction action, engine::Vec2 pos) {
    auto picture = kStatusPicture.find(action);
    if (picture == kStatusPicture.end()) return;
    engine::Sprite* status = engine::Sprite::createWithSpriteFrameName(picture->second);
    if (!status) return;
    // Alien nodes stay at the manager's origin, so a sprite position taken from an alien fits a
    // child of the manager unchanged.
    status->setPosition(pos);
    status->setScale(0.8f);
    addChild(status);
    status->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::FadeOut::create(1.0f),
                                               engine::RemoveSelf::create()));
}

void AlienMgr::PopAlien(Alien* alien) {
    if (!alien || !alien->getsprite()) return;
    alien->Pop();
    // A ring bursting from the alien, never smaller than a fingertip so a level-1 change shows.
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrameName("pop_burst.png");
    if (!burst || burst->getContentSize().width <= 0) return;
    const engine::Sprite* sprite = alien->getsprite();
    // Pop() has just set the sprite to 0.7 of its scale, so the ring is 0.7 x 1.8 = 1.26 times the
    // settled width. A picture 130 wide at scale 0.5 gives 81.9 before the minimum applies.
    float across = std::max(sprite->getContentSize().width * sprite->getScaleX() * 1.8f, kPopBurstMinimum);
    float scale = across / burst->getContentSize().width;
    burst->setPosition(sprite->getPosition());
    burst->setScale(scale * 0.45f);
    burst->setColor(kPopBurstColour);
    addChild(burst);
    // Spawn lasts as long as its longer action, so the ring is removed after 0.35 s, once it has
    // faded.
    burst->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, scale), engine::FadeOut::create(0.35f)),
        engine::RemoveSelf::create()));
}

// --- feeding ----------------------------------------------------------------------------------

void AlienMgr::AlienEatFood(const FoodData* foodData, Alien* alien) {
    // A total exactly equal to the limit still allows feeding; only going above it stops the meal,
    // here and after each bite.
    if (!foodData || !alien || m_AllAlienTotalArea > kFullFieldArea) return;
    alien->EatFood(foodData);
    RefreshAllAlienArea();
    if (m_AllAlienTotalArea > kFullFieldArea) return;
    if (foodData->EatCount == 99 && foodData->AddLv > 0) {
        m_UpAlienLvTicks = foodData->AddLv;
        // The timer outlives this call, so it keeps the catalogue's record instead of the caller's
        // pointer.
        m_UpAlienLvFood = DataDefine::GetInstance()->GetFoodData(foodData->FoodType);
        schedule([this](float dt) { UpAlienLvTimer(dt); }, 1.0f, kUpAlienLvTimerKey);
        return;
    }
    // Starts at 1 because the chosen alien had the first portion: an EatCount of 3 feeds two more.
    // The same alien can be drawn again, and a portion that falls to a dead one is lost.
    for (int k = 1; k < foodData->EatCount && !m_AlienVec.empty(); ++k) {
        m_AlienVec[GameRandom::draw() % static_cast<long>(m_AlienVec.size())]->EatFood(foodData);
        RefreshAllAlienArea();
        if (m_AllAlienTotalArea > kFullFieldArea) return;
    }
}

void AlienMgr::UpAlienLvTimer(float) {
    // Each tick feeds the whole list once. With AddLv 2 the chosen alien has eaten once already
    // and eats twice more, gaining up to three levels. Passing the limit stops the pass midway, so
    // aliens later in the list miss out.
    for (Alien* alien : m_AlienVec) {
        alien->EatFood(m_UpAlienLvFood);
        RefreshAllAlienArea();
        if (m_AllAlienTotalArea > kFullFieldArea) {
            unschedule(kUpAlienLvTimerKey);
            return;
        }
    }
    if (--m_UpAlienLvTicks <= 0) unschedule(kUpAlienLvTimerKey);
}

// --- touches ----------------------------------------------------------------------------------

void AlienMgr::TouchAlien(engine::Touch* touch) {
    if (!touch) return;
    // Works on a copy of the list; every alien under the finger is poked, while SellClick takes
    // just one.
    std::vector<Alien*> aliens = m_AlienVec;
    for (Alien* alien : aliens)
        if (alien->getCollisionArea().containsPoint(touch->getLocation())) alien->OnTouch();
}

bool AlienMgr::SellClick(engine::Touch* touch, const AlienData*& alienData, int& alienLv, engine::Vec2& pos) {
    if (!touch) return false;
    const engine::Vec2 location = touch->getLocation();
    Alien* nearest = nullptr;
    float best = FLT_MAX;
    for (Alien* alien : m_AlienVec) {
        engine::Rect area = alien->getCollisionArea();
        if (!area.containsPoint(location)) continue;
        float distance = engine::Vec2(area.getMidX(), area.getMidY()).distance(location);
        // Where pictures overlap, the one whose centre is closest wins, and on a tie the earlier
        // in the list.
        if (distance < best) {
            best = distance;
            nearest = alien;
        }
    }
    if (!nearest) return false;
    // The results are read before the alien leaves the field. When nothing is hit, the caller's
    // variables stay untouched.
    alienData = nearest->getalienData();
    alienLv = levelOf(nearest);
    pos = nearest->getsprite()->getPosition();
    DestroyAlien(nearest);
    return true;
}
