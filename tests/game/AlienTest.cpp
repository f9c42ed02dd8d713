/*
 * Tests a single alien, and at the end a piece of food, without the manager's reactions. An alien
 * is a node that stays at the origin and carries a sprite; position, scale, rotation and physics
 * body belong to that sprite, so the checks go through it. Level and type decide scale, radius,
 * mass and speed limit, and changing either builds a new body, which draws a random number for its
 * start. Two clocks, nourished and starving, make the alien ready to react or kill it.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <climits>

#include "engine/base/RefPtr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/field/Alien.h"
#include "game/field/Food.h"
#include "tests/support/FieldFixture.h"

namespace {

using engine::PhysicsBody;
using engine::Vec2;

class AlienTest : public testing_support::FieldFixture {
protected:
    // An alien made directly (as the manager makes them) under the manager node.
    Alien* make(int type, int lv, TheFieldAlienData data = {}) {
        // The level argument overrides whatever level the passed data holds, so callers can set
        // the other fields without keeping the two in step.
        data.AlienLv = lv;
        Alien* alien = Alien::create(data, record(type));
        mgr()->addChild(alien);
        return alien;
    }
    static PhysicsBody* bodyOf(const Alien* alien) { return alien->getsprite()->getPhysicsBody(); }
    static float radiusOf(const Alien* alien) { return bodyOf(alien)->getFirstShape()->getRadius(); }
};

TEST_F(AlienTest, BodyScaleAndSpeedFollowTheLevel) {
    struct Case {
        int lv;
        float scale;
        float radius;
        float velocityLimit;
    };
    // The radius is 65 times the scale less 10: level 1 gives 13 - 10 = 3 and level 5 gives 104 -
    // 10 = 94. From level 4 on the speed limit drops from 2500 to 400.
    const Case cases[] = {
        {1, 0.2f, 3.0f, 2500}, {2, 0.5f, 22.5f, 2500}, {3, 0.8f, 42.0f, 2500},
        {4, 1.2f, 68.0f, 400}, {5, 1.6f, 94.0f, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv);
        Alien* alien = make(11, c.lv);  // type 11 weighs 5 at scale 1
        PhysicsBody* body = bodyOf(alien);
        EXPECT_FLOAT_EQ(alien->getsprite()->getScale(), c.scale);
        EXPECT_FLOAT_EQ(radiusOf(alien), c.radius);
        EXPECT_FLOAT_EQ(body->getMass(), 5.0f * c.scale);
        EXPECT_FLOAT_EQ(body->getVelocityLimit(), c.velocityLimit);
        // Category and contact mask are both 5, so two aliens share bits and report their
        // contacts. The collision mask of -1 has every bit set.
        EXPECT_EQ(body->getCategoryBitmask(), 5);
        EXPECT_EQ(body->getContactTestBitmask(), 5);
        EXPECT_EQ(body->getCollisionBitmask(), -1);
        EXPECT_FALSE(body->isRotationEnabled());
        EXPECT_EQ(body->getFirstShape()->getMaterial(), engine::PhysicsMaterial(0, 1, 0));
        EXPECT_EQ(body->getFirstShape()->getOffset(), Vec2::ZERO);
    }
}

TEST_F(AlienTest, InitPlacesThePictureAndDrawsTheStartingVelocity) {
    // The parity of the draw picks the side: 4 starts the alien to the right at 200, 7 to the left
    // at -200, both upwards at 700.
    for (auto [draw, velocity] : {std::pair{4L, Vec2(200, 700)}, std::pair{7L, Vec2(-200, 700)}}) {
        random_.script({draw});
        TheFieldAlienData data = fieldData(2, 5, 7);
        data.AlienPos = Vec2(100, 300);
        Alien* alien = make(0, 2, data);
        EXPECT_EQ(random_.draws(), 1u);
        EXPECT_EQ(bodyOf(alien)->getVelocity(), velocity);
        // The stored position goes to the picture, not to the node. Placing both would count it
        // twice in world coordinates.
        EXPECT_EQ(alien->getPosition(), Vec2::ZERO);
        EXPECT_EQ(alien->getsprite()->getPosition(), Vec2(100, 300));
        EXPECT_EQ(bodyOf(alien)->getPosition(), Vec2(100, 300));
        EXPECT_EQ(alien->getsprite()->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().findSpriteFrame("Character_01.png"));
        EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, 5);
        EXPECT_FALSE(alien->getCanChgState());
        // The alien also has a physics slot of its own, and it has to stay empty because the body
        // belongs to the picture.
        EXPECT_EQ(alien->getPhysicsNode(), nullptr);
    }
    // A dead alien weighs nothing at any scale: its body keeps the default mass.
    EXPECT_FLOAT_EQ(bodyOf(make(19, 3))->getMass(), 1.0f);
}

TEST_F(AlienTest, NourishedTimeMakesItReadyAtTheGrowthTime) {
    Alien* alien = make(0, 1);  // level 1 needs 20 s
    EXPECT_FALSE(alien->AddTimeAge(19));
    EXPECT_FALSE(alien->getCanChgState());
    // The limit is inclusive: 19 + 1 = 20 is enough. The call reports the ready state itself,
    // which is why adding 0 afterwards still returns true.
    EXPECT_TRUE(alien->AddTimeAge(1));
    EXPECT_TRUE(alien->AddTimeAge(0));  // stays ready
    EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, 20);
    alien->ClearHaveNutrientData();
    EXPECT_FALSE(alien->getCanChgState());
    EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, 0);

    Alien* dead = make(19, 2);
    // A dead alien ignores the time completely, so even 1000 seconds leave its clock at 0.
    EXPECT_FALSE(dead->AddTimeAge(1000));
    EXPECT_EQ(dead->gettheFieldAlienData().HaveNutrientTime, 0);
    EXPECT_FALSE(dead->getCanChgState());
}

TEST_F(AlienTest, TimeCountersStopAtTheTopInsteadOfWrapping) {
    // Adding to INT_MAX would be signed overflow, which is undefined in C++, so the sum has to be
    // capped before it is stored.
    Alien* alien = make(0, 1, fieldData(1, INT_MAX, 0));
    EXPECT_TRUE(alien->AddTimeAge(6));
    EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, INT_MAX);
    // Starving from the top kills it (the counter reaches the dead time) rather than wrapping.
    Alien* starving = make(0, 1, fieldData(1, 0, INT_MAX - 1));
    EXPECT_TRUE(starving->AddNotHaveNutrientTime(5));
    EXPECT_EQ(starving->getalienData()->AlienType, eAlienType_Dead);
}

TEST_F(AlienTest, StarvingToTheDeadTimeKillsAtLevelTwoOrThree) {
    // The level at death is the old one pulled into the range 2 to 3: 1 rises to 2, 4 and 5 drop
    // to 3, and the two in between stay.
    for (auto [lv, deadLv] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 3}, std::pair{4, 3}, std::pair{5, 3}}) {
        SCOPED_TRACE(lv);
        Alien* alien = make(5, lv, fieldData(lv, 40, 0));
        // One second short of 1800 must change nothing, and the next second kills.
        EXPECT_FALSE(alien->AddNotHaveNutrientTime(1799));
        EXPECT_TRUE(alien->AddNotHaveNutrientTime(1));
        EXPECT_EQ(alien->getalienData()->AlienType, eAlienType_Dead);
        TheFieldAlienData data = alien->gettheFieldAlienData();
        EXPECT_EQ(data.AlienLv, deadLv);
        // The clock started at 40, so a 0 here shows that death clears the nourished time as well.
        EXPECT_EQ(data.HaveNutrientTime, 0);
        EXPECT_EQ(data.NotHaveNutrientTime, 0);
        // The body must match the new level, not the one the alien lived at: level 5 shrinks from
        // a radius of 94 to 42.
        EXPECT_FLOAT_EQ(radiusOf(alien), deadLv == 2 ? 22.5f : 42.0f);
        EXPECT_EQ(alien->getsprite()->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().findSpriteFrame("Character_10.png"));
        // Dead for good: no more time counts either way.
        EXPECT_FALSE(alien->AddNotHaveNutrientTime(5000));
        EXPECT_FALSE(alien->AddTimeAge(5000));
        EXPECT_EQ(alien->gettheFieldAlienData().NotHaveNutrientTime, 0);
    }
}

TEST_F(AlienTest, EatingAddsTimeAndAtMostOneLevel) {
    struct Case {
        int food;
        int lv;
        int expectedLv;
        int expectedTime;  // a level change resets the time
    };
    const Case cases[] = {
        {1, 2, 2, 10},                // GrowTime 10, no level
        {3, 2, 3, 0},                 // AddLv 1
        {5, 1, 2, 0},                 // AddLv 3 still gives one level
        {3, 4, 5, 0},  {5, 5, 5, 0},  // level 5 keeps its level and only gains the food's time (0 here)
        {2, 5, 5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "food " << c.food << " level " << c.lv);
        Alien* alien = make(0, c.lv);
        alien->EatFood(food(c.food));
        EXPECT_EQ(alien->gettheFieldAlienData().AlienLv, c.expectedLv);
        EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, c.expectedTime);
        EXPECT_FLOAT_EQ(alien->getsprite()->getScale(), DataDefine::GetInstance()->GetLvScale(c.expectedLv));
    }
    // A dead alien must refuse even a food that would raise the level.
    Alien* dead = make(19, 2);
    dead->EatFood(food(3));
    EXPECT_EQ(dead->gettheFieldAlienData().AlienLv, 2);
}

TEST_F(AlienTest, LevelAndTypeChangesRebuildTheBody) {
    Alien* alien = make(0, 4, fieldData(4, 30, 12));
    alien->setCanChgState(true);
    // The reference keeps the old body alive, so its address cannot be reused for the new one and
    // the comparison below means something.
    engine::RefPtr<PhysicsBody> old(bodyOf(alien));
    alien->SetLv(5);
    EXPECT_NE(bodyOf(alien), old.get());
    // The old body has to leave the world. Otherwise an invisible shape would go on colliding
    // beside the new one.
    EXPECT_EQ(old->getWorld(), nullptr);
    EXPECT_EQ(bodyOf(alien)->getWorld(), world());
    EXPECT_FLOAT_EQ(radiusOf(alien), 94.0f);
    EXPECT_FLOAT_EQ(bodyOf(alien)->getMass(), 1.6f);
    EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, 0);
    EXPECT_EQ(alien->gettheFieldAlienData().NotHaveNutrientTime, 0);
    // A level change clears both clocks but not the ready flag, so a caller that wants the flag
    // down has to clear it separately. ResetAlien below does clear it.
    EXPECT_TRUE(alien->getCanChgState());  // SetLv keeps it

    // Merged back to level 1 as another type: small again, not ready, new picture.
    alien->ResetAlien(record(11), 1);
    EXPECT_EQ(alien->getalienData()->AlienType, 11);
    EXPECT_FLOAT_EQ(radiusOf(alien), 3.0f);
    EXPECT_FLOAT_EQ(bodyOf(alien)->getMass(), 5.0f * 0.2f);
    EXPECT_FALSE(alien->getCanChgState());
    EXPECT_EQ(alien->getsprite()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().findSpriteFrame("Character_03.png"));

    // Earlier messages are dropped so that the match below can only come from the rejected reset.
    log_.clear();
    // A null record must be caught before anything is written: both the type and the level stay,
    // although a level was passed.
    alien->ResetAlien(nullptr, 3);
    EXPECT_EQ(alien->getalienData()->AlienType, 11);
    EXPECT_EQ(alien->gettheFieldAlienData().AlienLv, 1);
    EXPECT_TRUE(log_.contains("Alien::ResetAlien"));
}

TEST_F(AlienTest, BodyCanBeEmptiedReplacedAndGivenAMaterial) {
    Alien* alien = make(0, 3);
    alien->SetPhysicsMaterial(engine::PhysicsMaterial(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(restitutionOf(alien), 0.5f);
    engine::RefPtr<PhysicsBody> old(bodyOf(alien));
    // Removing empties the body of its shapes but leaves it attached to the picture, so code that
    // reads the body afterwards still finds one.
    alien->RemovePhysicsBody();
    EXPECT_TRUE(old->getShapes().empty());
    EXPECT_EQ(bodyOf(alien), old.get());
    PhysicsBody* replacement = PhysicsBody::createCircle(7);
    alien->setPhysicsBody(replacement);
    EXPECT_EQ(bodyOf(alien), replacement);
    // Replacing is what detaches the old body; it must not keep pointing at a picture it no longer
    // moves.
    EXPECT_EQ(old->getNode(), nullptr);
}

// The sound manager thins pokes that come too close together; here each poke is a second apart.
double SecondApart() {
    // The static value lives on between calls and only rises, so two readings of this clock are at
    // least one second apart.
    static double now = 0;
    return now += 1.0;
}

TEST_F(AlienTest, PokeWobblesOnceWithOneOfThreeSounds) {
    PersonalAudioEngine::GetInstance()->setSecondsSource(&SecondApart);
    Alien* alien = make(0, 2);
    // The sound number is 5 plus the draw modulo 3, so a draw of 7 gives sound 6 and a draw of 0
    // gives sound 5.
    random_.script({7});  // 7 % 3 = 1: sound 6
    alien->OnTouch();
    EXPECT_EQ(PersonalAudioEngine::GetInstance()->GetLoopEffects().count(6), 1u);
    EXPECT_NE(alien->getsprite()->getActionByTag(Alien::kWobbleActionTag), nullptr);
    frames(1, 0.1f);
    // After 0.1 seconds the wobble is at its widest in x while y is untouched, so each axis is
    // checked separately.
    EXPECT_NEAR(alien->getsprite()->getScaleX(), 0.65f, 1e-5f);  // 0.5 x 1.3
    EXPECT_NEAR(alien->getsprite()->getScaleY(), 0.5f, 1e-5f);

    // Poked again while wobbling: no sound, no draw, the wobble is not restarted.
    random_.script({0});
    alien->OnTouch();
    EXPECT_EQ(random_.draws(), 0u);
    EXPECT_EQ(PersonalAudioEngine::GetInstance()->GetLoopEffects().count(5), 0u);
    frames(6, 0.1f);  // 0.7 s in all
    EXPECT_EQ(alien->getsprite()->getActionByTag(Alien::kWobbleActionTag), nullptr);
    // The scale must come back exactly to the level's 0.5; any remainder would add up over
    // repeated pokes.
    EXPECT_FLOAT_EQ(alien->getsprite()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(alien->getsprite()->getScaleY(), 0.5f);
    alien->OnTouch();
    EXPECT_EQ(random_.draws(), 1u);
    EXPECT_EQ(PersonalAudioEngine::GetInstance()->GetLoopEffects().count(5), 1u);
}

TEST_F(AlienTest, RotateTurnsTheFeetTowardsGravity) {
    struct Case {
        int direction;
        float degrees;
    };
    // Values outside the four directions, here 7 and -1, turn the alien upright at 0 degrees.
    for (const Case& c : {Case{0, 180}, Case{1, 0}, Case{2, 90}, Case{3, -90}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.direction);
        Alien* alien = make(0, 2);
        alien->getsprite()->setRotation(45);
        // This turn is still running when the next one starts. Were it not replaced, two actions
        // would set the same angle and the end result would depend on their order.
        alien->Rotate(eScreenDirection_Right);
        alien->Rotate(static_cast<eScreenDirection>(c.direction));  // replaces the running turn
        frames(5, 0.1f);
        EXPECT_FLOAT_EQ(alien->getsprite()->getRotation(), c.degrees);
        EXPECT_EQ(alien->getsprite()->getActionByTag(Alien::kRotateActionTag), nullptr);
    }
}

TEST_F(AlienTest, CollisionAreaIsTheScaledPictureAroundItsWorldPosition) {
    // The manager is moved off the origin so that a result in local coordinates would fail: 100 +
    // 10 = 110 and 200 + 20 = 220 form the world centre.
    mgr()->setPosition(Vec2(10, 20));
    TheFieldAlienData data = fieldData(2);
    data.AlienPos = Vec2(100, 200);
    Alien* alien = make(0, 2, data);
    // At scale 0.5 the picture is 65 x 54.5, and the rectangle starts half of that to the left of
    // and below the centre.
    EXPECT_EQ(alien->getCollisionArea(), engine::Rect(110 - 32.5f, 220 - 27.25f, 65, 54.5f));
}

TEST_F(AlienTest, FoodFallsOnlyOnceItsBodyExists) {
    world()->setGravity(Vec2(0, -100));
    Food* meal = Food::create(food(2));
    ASSERT_NE(meal, nullptr);
    meal->setPosition(Vec2(300, 900));
    mgr()->addChild(meal);
    EXPECT_EQ(meal->getfoodData(), food(2));
    // The body appears between 0.4 and 0.6 seconds after the food is added. Before that, gravity
    // has nothing to act on and the food hangs still.
    frames(4, 0.1f);
    EXPECT_EQ(meal->getPhysicsBody(), nullptr);
    EXPECT_EQ(meal->getPosition(), Vec2(300, 900));
    frames(2, 0.1f);
    PhysicsBody* body = meal->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getFirstShape()->getRadius(), 20.0f);
    EXPECT_EQ(body->getFirstShape()->getMaterial(), engine::PhysicsMaterial(0, 0, 0));
    // As bit sets, 6 and 5 share the bit worth 4, so food and aliens can report contacts with each
    // other.
    EXPECT_EQ(body->getCategoryBitmask(), 6);
    EXPECT_EQ(body->getContactTestBitmask(), 5);
    EXPECT_FALSE(body->isRotationEnabled());
    EXPECT_FLOAT_EQ(body->getMass(), 1.0f);
    frames(3, 0.1f);
    EXPECT_LT(meal->getPositionY(), 900.0f);

    log_.clear();
    FoodData missing = *food(1);
    // A picture name missing from the cache must make creation fail with null and a single log
    // line, so callers have to check the result before placing the food.
    missing.PicName = "Food_99.png";
    EXPECT_EQ(Food::create(&missing), nullptr);
    EXPECT_EQ(log_.lines().size(), 1u);
}

}  // namespace
