// Alien: one alien on the field. The alien node stays at its parent's origin; its one child, the
// picture sprite, carries the alien's position, rotation, scale and physics body (a centred
// circle sized by the level). The alien keeps its catalogue record (not owned) and its own
// state: level, nourished and starving time, and whether it is ready to react to a contact.
// It grows, starves to death (becoming the dead type 19, which never changes again), eats,
// changes level and type, turns its feet towards gravity and wobbles when poked.
// Every random draw goes through GameRandom; every sound through PersonalAudioEngine.
#pragma once

#include "engine/base/Rect.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Node.h"
#include "game/data/DataTypes.h"

namespace engine {
class PhysicsBody;
class Sprite;
}  // namespace engine

class Alien : public engine::Node {
public:
    // Base size of an alien picture in points; only the width sizes the body.
    static constexpr float kBaseWidth = 130.0f;
    static constexpr float kBaseHeight = 109.0f;
    static constexpr int kRotateActionTag = 10;
    static constexpr int kWobbleActionTag = 100;
    static constexpr int kPopActionTag = 101;
    static constexpr int kCategoryBitmask = 5;
    static constexpr int kContactTestBitmask = 5;

    static Alien* create(TheFieldAlienData theFieldAlienData, const AlienData* alienData);

    ~Alien() override;
    // Does nothing.
    void update(float dt) override;
    using engine::Node::init;
    // Stores both, clears CanChgState, adds the picture of the record at AlienPos scaled to the
    // level, then builds the body and its mass. A picture missing from the atlases has already
    // been logged by the frame lookup; the alien then lives on with an empty sprite.
    virtual bool init(TheFieldAlienData theFieldAlienData, const AlienData* alienData);
    virtual engine::Sprite* getsprite() const;
    virtual void setsprite(engine::Sprite* sprite);
    // Always null: the body lives on the sprite.
    virtual engine::Node* getPhysicsNode() const;
    virtual const AlienData* getalienData() const;
    virtual TheFieldAlienData gettheFieldAlienData() const;
    virtual void settheFieldAlienData(TheFieldAlienData theFieldAlienData);
    virtual bool getCanChgState() const;
    virtual void setCanChgState(bool canChgState);

    // The sprite's body anew: the old one leaves the world, a circle of radius
    // 130 x 0.5 x LvScale - 10 takes its place with a sideways starting velocity.
    void ReSetPhysicsBody();
    // Body mass := Mass x LvScale, when that is above 0 (else the body keeps its mass).
    void RefreshMass();
    // Takes every shape off the sprite's body, if it has one.
    void RemovePhysicsBody();
    // RemovePhysicsBody, then the sprite carries `body`.
    void setPhysicsBody(engine::PhysicsBody* body);
    void SetPhysicsMaterial(const engine::PhysicsMaterial& material);

    // Turns the sprite in 0.5 s to the angle of the direction (0 for values outside 0-3).
    void Rotate(eScreenDirection direction);
    // The sprite's scaled rectangle centred on its world position.
    engine::Rect getCollisionArea() const;
    // The poke: a squash-and-stretch wobble with one of the sounds 5-7, unless one is running.
    void OnTouch();
    // A quick swell and settle of the picture after a merge or a split, so the change reads
    // even at level 1; it ends at the level's scale, and a level or type change ends it at once.
    void Pop();

    // Adds nourished time; returns CanChgState (false, unchanged, for the dead type).
    bool AddTimeAge(int seconds);
    // Adds starving time; true when the alien has just died of it.
    bool AddNotHaveNutrientTime(int seconds);
    void ClearHaveNutrientData();
    void ClearNotHaveNutrientData();
    // New level with both times 0; the sprite and body follow. CanChgState is kept.
    void SetLv(int lv);
    // Becomes another type at `lv` (the dead type at level 2 or 3), times 0, not ready.
    void ResetAlien(const AlienData* alienData, int lv);
    // Nourished time from the food and at most one level (never above 5).
    void EatFood(const FoodData* foodData);

protected:
    friend class engine::Creator;
    Alien() = default;

private:
    bool isDead() const;
    void applyLevelScale();

    engine::Sprite* m_sprite = nullptr;  // child of the alien
    const AlienData* m_alienData = nullptr;
    TheFieldAlienData m_theFieldAlienData;
    bool m_CanChgState = false;
};
