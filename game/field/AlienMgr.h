// AlienMgr: the field. An engine node whose children are the aliens and the dropped food; it
// keeps the aliens in order of addition, their total area (the field is full from 504000 on),
// whether the field is nourished, and three timers: the nutrient timer (1 s) that ages or
// starves every alien, the replay (0.05 s per reaction) of the reactions missed while the game
// was closed, and the feeding timer (1 s) of the food that feeds every alien. It carries out
// the reactions the rules choose (grow, split, merge), answers pokes and sales on the field and
// makes every alien less bouncy while the field is full.
// Reactions and feeding run inside the physics step's contact callbacks: aliens added or
// removed there join or leave the physics world when the step ends, and an alien removed here
// stays alive until the end of the frame, so callers may still look at it.
// StopTimer also stops a replay that is still running (forgetting its count and its ending), so
// a resume never runs two replays at once.
#pragma once

#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Node.h"
#include "game/data/DataTypes.h"

namespace engine {
class Touch;
}  // namespace engine

class Alien;

class AlienMgr : public engine::Node {
public:
    // The field is full when the total area is above 503999 (the feeding checks: above 504000).
    static constexpr int kFullFieldArea = 504000;
    static constexpr int kSplitCrowdLimit = 25;
    // The least width of the ring that bursts from a merged or split alien, in points: wider
    // than the reaction's status badge, so it shows around it.
    static constexpr float kPopBurstMinimum = 120.0f;
    static constexpr engine::Color3B kPopBurstColour{255, 214, 90};
    static constexpr engine::PhysicsMaterial kFullMaterial{0.0f, 0.5f, 0.0f};
    static constexpr engine::PhysicsMaterial kNormalMaterial{0.0f, 1.0f, 0.0f};

    static AlienMgr* create();

    ~AlienMgr() override;
    bool init() override;
    virtual std::vector<Alien*> getAlienVec() const;
    virtual void setAlienVec(std::vector<Alien*> alienVec);
    virtual int getHaveCanChgStateCount() const;
    virtual void setHaveCanChgStateCount(int count);
    virtual float getTopY() const;
    virtual void setTopY(float topY);
    virtual float getBottomY() const;
    virtual void setBottomY(float bottomY);
    virtual int getAllAlienTotalArea() const;
    virtual eScreenDirection getScreenDirection() const;
    virtual ePlanetType getPlanetType() const;
    virtual eBuildingType getBulidingType() const;

    // The area of one alien of `lv` (676 for levels outside 2-5).
    int GetAlienArea(int lv) const;
    // A new alien of `alienData` with `theFieldAlienData`, its sprite at `pos`, shooting off
    // sideways. Without a record (a type outside the catalogue) nothing is added: null, one log line.
    Alien* AddAlien(TheFieldAlienData theFieldAlienData, const AlienData* alienData, engine::Vec2 pos);
    void DestroyAlien(Alien* alien);
    // Recounts the total area and sets every alien's material by it.
    void RefreshAllAlienArea();
    void onEnter() override;
    void SetAllAlienPhysicsMaterial(const engine::PhysicsMaterial& material);
    void SetEnvironment(ePlanetType planetType, eBuildingType bulidingType);
    // Stores the direction and turns every alien to it.
    void Rotate(eScreenDirection direction);

    void StartTimer();
    void StopTimer();
    void SetHaveNutrient(bool haveNutrient);
    // The time spent away: ages (with nutrient) or starves (without) every alien by `seconds`.
    void InitHaveNutrient(bool haveNutrient, int seconds);
    // Every alien dies; then the nutrient timer starts.
    void AllDead();
    void StartElapsedTimer(int count, bool allDeadAtEnd);

    // One reaction of `alien` (with `partner`, or none) to a contact of `hitType`.
    void AlienAction(eHitType hitType, Alien* alien, Alien* partner);
    // `alien` eats one unit of `foodData`; the food may feed others too.
    void AlienEatFood(const FoodData* foodData, Alien* alien);
    // Pokes every alien under the touch.
    void TouchAlien(engine::Touch* touch);
    // Removes the alien under the touch nearest to it and reports its record, level and sprite
    // position; false, outputs untouched, when there is none.
    bool SellClick(engine::Touch* touch, const AlienData*& alienData, int& alienLv, engine::Vec2& pos);
    // The status picture of a reaction at `pos`: grows, fades out, removes itself.
    void ShowAlienActionSprite(eAlienAction action, engine::Vec2 pos);
    // The merged or split alien swells and settles, and a ring bursts from it.
    void PopAlien(Alien* alien);

protected:
    friend class engine::Creator;
    AlienMgr() = default;

private:
    void Timer(float dt);
    void ElapsedTimer(float dt);
    void UpAlienLvTimer(float dt);
    bool isFull() const { return m_AllAlienTotalArea > kFullFieldArea - 1; }
    const engine::PhysicsMaterial& materialForTotal() const { return isFull() ? kFullMaterial : kNormalMaterial; }
    // Gives the field the settings of its fullness when that has changed since they were last
    // set: every alien's material, and whether aliens at rest may sleep (a full field settles
    // into a heap that would otherwise be solved again every step). O(aliens) only on a change.
    void ApplyFieldFullness(bool force = false);
    void ApplyRestingSleep() const;

    bool m_FullApplied = false;  // the aliens have the full field's settings

    int m_UpAlienLvTicks = 0;
    const FoodData* m_UpAlienLvFood = nullptr;
    int m_ElapsedCount = 0;
    std::vector<Alien*> m_AlienVec;
    int m_HaveCanChgStateCount = 0;
    float m_TopY = 0.0f;
    float m_BottomY = 0.0f;
    bool m_HaveNutrient = false;
    bool m_AllDeadAfterElapsed = false;
    int m_AllAlienTotalArea = 0;
    eScreenDirection m_ScreenDirection = eScreenDirection_Down;
    ePlanetType m_PlanetType = ePlanetType_0;
    eBuildingType m_BulidingType = eBuildingType_0;
};
