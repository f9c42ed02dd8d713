/*
 * Drives an alien manager through adding, ageing, feeding, reacting, replaying and selling, then
 * checks the aliens, the summed area and the reaction budget left behind. The fixture supplies the
 * manager, the physics world, a log and a scripted random source; a script must list its numbers
 * in the order in which the code draws them. Tests move time with frames(), so timers and actions
 * advance by known amounts. Much hangs on one shared total: around an area of 504000 the field
 * counts as full, which changes bounce, ageing, feeding and replay.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "tests/support/FieldFixture.h"

namespace {

using engine::Vec2;

class AlienMgrTest : public testing_support::FieldFixture {
protected:
    int lvOf(const Alien* alien) const { return alien->gettheFieldAlienData().AlienLv; }
    int timeOf(const Alien* alien) const { return alien->gettheFieldAlienData().HaveNutrientTime; }
    std::size_t count() const { return mgr()->getAlienVec().size(); }
    // Status pictures currently shown by the manager, by frame name.
    int statusShown(const char* frameName) const {
        // Frames are compared by pointer below, so this relies on the cache handing back the same
        // object the sprite was given.
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(frameName);
        int shown = 0;
        for (engine::Node* child : mgr()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrame() == frame) ++shown;
        }
        return shown;
    }
    static engine::Touch* touchAt(Vec2 location) { return engine::Touch::create(0, location); }
    void setPlayerLv(int lv) { UserDataMgr::GetInstance()->setPlayerLv(lv); }
    // A few spread-out aliens of type 0 at level 1.
    std::vector<Alien*> fill(int n, int lv = 1) {
        std::vector<Alien*> added;
        // The row starts at x = 30 in steps of 25, so even 24 aliens end at x = 605, and at y =
        // 100 they stay far from an alien that a test puts at y = 900.
        for (int i = 0; i < n; ++i) added.push_back(add(0, lv, Vec2(30.0f + 25.0f * i, 100)));
        return added;
    }
};

TEST_F(AlienMgrTest, StartsFullUntilTheAreaIsCounted) {
    AlienMgr* fresh = AlienMgr::create();
    EXPECT_EQ(fresh->getAllAlienTotalArea(), 504000);
    EXPECT_EQ(fresh->getScreenDirection(), eScreenDirection_Down);
    EXPECT_EQ(fresh->getHaveCanChgStateCount(), 0);
    EXPECT_FLOAT_EQ(fresh->getTopY(), 1280.0f);
    EXPECT_FLOAT_EQ(fresh->getBottomY(), 0.0f);
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 0);
    // Each area is the square of 130 times the level's scale: level 2 gives 65 x 65 = 4225 and
    // level 3 gives 104 x 104 = 10816. Levels outside 1 to 5, here 0 and 6, fall back to the level
    // 1 area.
    for (auto [lv, area] : {std::pair{0, 676}, std::pair{1, 676}, std::pair{2, 4225}, std::pair{3, 10816},
                            std::pair{4, 24336}, std::pair{5, 43264}, std::pair{6, 676}})
        EXPECT_EQ(mgr()->GetAlienArea(lv), area) << lv;
}

TEST_F(AlienMgrTest, AddAlienCountsItsAreaTurnsItAndShootsItSideways) {
    mgr()->Rotate(eScreenDirection_Left);
    // The shot's direction comes from the parity of its draw: 2 sends the alien left at -500, 3
    // sends it right at 500.
    for (auto [velocityDraw, velocity] : {std::pair{2L, Vec2(-500, 10)}, std::pair{3L, Vec2(500, 10)}}) {
        random_.script({0, velocityDraw});  // the body's own start, then the shot
        TheFieldAlienData data = fieldData(3);
        // A decoy: the position passed to AddAlien must win over the one stored in the data.
        data.AlienPos = Vec2(1, 1);
        Alien* alien = mgr()->AddAlien(data, record(0), Vec2(200, 300));
        EXPECT_EQ(alien->getParent(), mgr());
        EXPECT_EQ(alien->getsprite()->getPosition(), Vec2(200, 300));
        // The velocity has to be read before any frame runs, since a physics step could change it.
        EXPECT_EQ(alien->getsprite()->getPhysicsBody()->getVelocity(), velocity);
        // Half a second is enough for the turn to finish, so the angle below is the final one for
        // a field turned left.
        frames(5, 0.1f);
        EXPECT_FLOAT_EQ(alien->getsprite()->getRotation(), 90.0f);
    }
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 2 * 10816);
    EXPECT_EQ(count(), 2u);

    // A null record must leave both the list and the total alone and only write a log line;
    // counting the area first would make the field look fuller than it is.
    mgr()->AddAlien(fieldData(1), nullptr, Vec2(0, 0));
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 2 * 10816);
    EXPECT_TRUE(log_.contains("AlienMgr::AddAlien"));
}

TEST_F(AlienMgrTest, AFullFieldBouncesLessUntilASaleEmptiesIt) {
    std::vector<Alien*> aliens;
    // Eleven level 5 aliens take 11 x 43264 = 475904, just under the limit of 504000, so they
    // still bounce fully. One more crosses it.
    for (int i = 0; i < 11; ++i) aliens.push_back(add(0, 5, Vec2(60.0f * i, 300)));
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 475904);
    EXPECT_FLOAT_EQ(restitutionOf(aliens[0]), 1.0f);
    EXPECT_EQ(world()->getRestingSleepSeconds(), 0.0f);
    aliens.push_back(add(0, 5, Vec2(360, 900)));  // 519168: full
    for (Alien* alien : aliens) EXPECT_FLOAT_EQ(restitutionOf(alien), 0.5f);
    EXPECT_GT(world()->getRestingSleepSeconds(), 0.0f) << "a full field's resting aliens sleep";
    aliens.push_back(add(0, 1, Vec2(360, 1000)));
    EXPECT_FLOAT_EQ(restitutionOf(aliens.back()), 0.5f) << "an alien joining a full field";
    // A recount that finds the field still full must not hand the bouncy material back.
    mgr()->RefreshAllAlienArea();
    EXPECT_FLOAT_EQ(restitutionOf(aliens[3]), 0.5f);

    const AlienData* sold = nullptr;
    int soldLv = 0;
    Vec2 soldAt;
    // The touch hits the twelfth alien, which stands apart from the row at y = 300. Removing its
    // 43264 leaves 476580, below the limit, so the remaining aliens get full bounce back and
    // resting bodies no longer sleep.
    EXPECT_TRUE(mgr()->SellClick(touchAt(Vec2(360, 900)), sold, soldLv, soldAt));
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 475904 + 676);
    // This walks the manager's list rather than the local vector, which still holds the sold
    // alien.
    for (Alien* alien : mgr()->getAlienVec()) EXPECT_FLOAT_EQ(restitutionOf(alien), 1.0f);
    EXPECT_EQ(world()->getRestingSleepSeconds(), 0.0f);
}

// A fresh manager's total is exactly 504000 until it is counted; the checks part there.
TEST_F(AlienMgrTest, ExactlyTheThresholdIsFullForAgeingAddingAndReplayButNotForFeeding) {
    // Ageing, adding and replay treat a total equal to 504000 as full, while feeding is refused
    // only above it.
    AlienMgr* fresh = AlienMgr::create();
    scene()->addChild(fresh);
    Alien* alien = Alien::create(fieldData(1), record(0));
    fresh->addChild(alien);
    // Setting the list directly does not recount, so the total stays at its starting 504000
    // although one small alien is present.
    fresh->setAlienVec({alien});
    // With nutrient on, a tick would normally age the alien, so an age of 0 below can only come
    // from the full field.
    fresh->SetHaveNutrient(true);

    fresh->StartTimer();
    frames(1, 1.0f);
    EXPECT_EQ(timeOf(alien), 0);  // no ageing
    fresh->StopTimer();

    fresh->AlienEatFood(food(1), alien);  // feeding still allowed; the recount empties the field
    EXPECT_EQ(timeOf(alien), 10);
    EXPECT_EQ(fresh->getAllAlienTotalArea(), 676);
    EXPECT_FLOAT_EQ(restitutionOf(alien), 1.0f);

    // Back at exactly 504000 after a removal: still full, so the materials stay.
    AlienMgr* other = AlienMgr::create();
    scene()->addChild(other);
    Alien* kept = Alien::create(fieldData(1), record(0));
    other->addChild(kept);
    // Adding puts 676 on top of the uncounted 504000, so the newcomer gets the half bounce at
    // once.
    Alien* added = other->AddAlien(fieldData(1), record(0), Vec2(100, 100));  // 504676
    EXPECT_FLOAT_EQ(restitutionOf(added), 0.5f);
    other->setAlienVec({kept, added});
    // This alien was attached by hand and still has its full bounce, so it is given the full
    // field's material here. The check after the removal then shows whether that material was left
    // in place.
    kept->SetPhysicsMaterial(AlienMgr::kFullMaterial);
    // Removal subtracts the alien's own 676 instead of recounting; a recount would give 676 for
    // the remaining alien, not 504000.
    other->DestroyAlien(added);
    EXPECT_EQ(other->getAllAlienTotalArea(), 504000);
    EXPECT_FLOAT_EQ(restitutionOf(kept), 0.5f);
    // None of the five missed reactions may run on a full field, yet the replay must still hand
    // over to the regular timer; otherwise the field would stand still.
    other->StartElapsedTimer(5, false);  // ends at once on a full field
    frames(1, 0.05f);
    EXPECT_FALSE(other->isScheduled("ElapsedTimer"));
    EXPECT_TRUE(other->isScheduled("Timer"));
    EXPECT_EQ(lvOf(kept), 1);
}

TEST_F(AlienMgrTest, NutrientTimerAgesByAlienCount) {
    struct Case {
        int aliens;
        int step;
    };
    // One tick is worth 6 seconds with one or two aliens, 3 seconds with three to nine, and 1
    // second from ten on. The cases sit on both sides of each boundary.
    for (const Case& c : {Case{1, 6}, Case{2, 6}, Case{3, 3}, Case{9, 3}, Case{10, 1}, Case{12, 1}}) {
        SCOPED_TRACE(c.aliens);
        // Each case needs a fresh field. If aliens piled up, the second case would hold three of
        // them and age by 3 instead of 6.
        SetUp();
        std::vector<Alien*> aliens = fill(c.aliens);
        mgr()->SetHaveNutrient(true);
        mgr()->StartTimer();
        frames(1, 1.0f);
        for (Alien* alien : aliens) EXPECT_EQ(timeOf(alien), c.step);
        EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 0);
    }
    // Ready aliens raise the reaction budget on every tick, again and again.
    frames(19, 1.0f);  // level 1 is ready at 20 s
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 12);
    frames(1, 1.0f);
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 24);
    mgr()->StopTimer();
    frames(3, 1.0f);
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 24);
}

TEST_F(AlienMgrTest, StarvingAliensDieWithoutARecount) {
    std::vector<Alien*> aliens = fill(2);
    // Starving time moves by 1 a tick even with two aliens, unlike the nourished step of 6.
    // Starting from 1798, the first tick gives 1799 and the second reaches the fatal 1800.
    aliens[0]->settheFieldAlienData(fieldData(1, 0, 1798));
    mgr()->StartTimer();
    frames(1, 1.0f);
    EXPECT_EQ(aliens[0]->getalienData()->AlienType, 0);
    frames(1, 1.0f);
    EXPECT_EQ(aliens[0]->getalienData()->AlienType, eAlienType_Dead);
    // Death lifts a level 1 alien to level 2, so its real area grows from 676 to 4225 while the
    // total keeps the old figure.
    EXPECT_EQ(lvOf(aliens[0]), 2);
    EXPECT_EQ(aliens[1]->gettheFieldAlienData().NotHaveNutrientTime, 2);
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 2 * 676);  // still counted at level 1
    // Feeding recounts the field, and that is where the dead alien's larger area finally enters
    // the total.
    mgr()->AlienEatFood(food(1), aliens[1]);
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 4225 + 676);
}

TEST_F(AlienMgrTest, SwitchingNutrientClearsTheOtherClock) {
    std::vector<Alien*> aliens = fill(2);
    // The second clock starts at 50 so that switching nutrient on has something to clear.
    aliens[0]->settheFieldAlienData(fieldData(1, 0, 50));
    mgr()->SetHaveNutrient(true);
    EXPECT_EQ(aliens[0]->gettheFieldAlienData().NotHaveNutrientTime, 0);
    // 25 seconds is past the 20 that level 1 needs, so the alien is ready and switching off has a
    // ready flag to take back.
    aliens[0]->AddTimeAge(25);
    mgr()->setHaveCanChgStateCount(3);
    // Repeating the current state has to return early; otherwise the pending budget of 3 would be
    // lost.
    mgr()->SetHaveNutrient(true);  // no change: nothing happens
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 3);
    mgr()->SetHaveNutrient(false);
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 0);
    EXPECT_EQ(timeOf(aliens[0]), 0);
    EXPECT_FALSE(aliens[0]->getCanChgState());
}

TEST_F(AlienMgrTest, TimeAwayAgesOrKillsEveryAlien) {
    std::vector<Alien*> aliens = fill(2);
    // Time away is added as it stands, without the step that depends on the number of aliens: two
    // aliens gain exactly 25 seconds.
    mgr()->InitHaveNutrient(true, 25);
    EXPECT_EQ(timeOf(aliens[0]), 25);
    EXPECT_TRUE(aliens[1]->getCanChgState());

    aliens[1]->SetLv(4);
    mgr()->RefreshAllAlienArea();
    // 1800 seconds without nutrient is exactly the dead time. Death pulls the level into the range
    // 2 to 3, so level 1 rises to 2 and level 4 drops to 3.
    mgr()->InitHaveNutrient(false, 1800);
    for (Alien* alien : aliens) EXPECT_EQ(alien->getalienData()->AlienType, eAlienType_Dead);
    EXPECT_EQ(lvOf(aliens[0]), 2);
    EXPECT_EQ(lvOf(aliens[1]), 3);
    // Dying rebuilds the body, and on a field that is not full the new one has to come out with
    // full bounce.
    EXPECT_FLOAT_EQ(restitutionOf(aliens[1]), 1.0f);
    mgr()->StartTimer();
    frames(2, 1.0f);
    EXPECT_EQ(aliens[0]->gettheFieldAlienData().NotHaveNutrientTime, 0);  // the dead count nothing
}

TEST_F(AlienMgrTest, GrowRaisesTheLevelAndSpendsTheBudget) {
    Alien* alien = add(0, 1);
    alien->setCanChgState(true);
    mgr()->setHaveCanChgStateCount(1);
    // An empty script still counts draws, which is how the test shows that no action was drawn.
    random_.script({});
    mgr()->AlienAction(eHitType_Wall, alien, nullptr);  // level 1 always grows: no action draw
    EXPECT_EQ(random_.draws(), 1u);                     // the new body's start only
    EXPECT_EQ(lvOf(alien), 2);
    EXPECT_FALSE(alien->getCanChgState());
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 4225);
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 0);
    EXPECT_EQ(statusShown("Status_01.png"), 1);
    // The budget is already spent, so this reaction must leave it at 0 instead of taking it to -1.
    mgr()->AlienAction(eHitType_Wall, alien, nullptr);
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 0);  // never below 0
    frames(16, 0.1f);                                // the picture grows, fades and goes
    EXPECT_EQ(statusShown("Status_01.png"), 0);
}

TEST_F(AlienMgrTest, DeadAliensTakeNoPartInReactions) {
    // Type 19 is the dead type. One dead side is enough to cancel a contact, whichever role it
    // has, and a cancelled contact costs neither a draw nor budget.
    Alien* dead = add(19, 2);
    Alien* living = add(0, 3);
    mgr()->setHaveCanChgStateCount(2);
    random_.script({});
    mgr()->AlienAction(eHitType_Alien, living, dead);
    mgr()->AlienAction(eHitType_Wall, dead, nullptr);
    EXPECT_EQ(random_.draws(), 0u);
    EXPECT_EQ(lvOf(living), 3);
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 2);
}

TEST_F(AlienMgrTest, SplitLowersTheParentAndAddsALevelOneChildOnTop) {
    // Player level 2 avoids the rule that lets a level 1 player's small field split big aliens
    // without a draw, which would shift the script by one number.
    setPlayerLv(2);
    Alien* parent = add(5, 4, Vec2(300, 500));
    parent->setCanChgState(true);
    // Level 4 on a wall: Grow 21 / Split 29 out of 50; r = 30 splits. Then the parent's new body,
    // the child type (index 1 of [0, 5]), the child's body and its shot.
    random_.script({30, 0, 1, 0, 1});
    mgr()->AlienAction(eHitType_Wall, parent, nullptr);
    EXPECT_EQ(random_.draws(), 5u);
    ASSERT_EQ(count(), 2u);
    Alien* child = mgr()->getAlienVec()[1];
    EXPECT_EQ(lvOf(parent), 3);
    EXPECT_FALSE(parent->getCanChgState());
    EXPECT_EQ(child->getalienData()->AlienType, 5);
    EXPECT_EQ(lvOf(child), 1);
    // The child starts exactly on its parent, and its sideways shot is what gets the two apart.
    EXPECT_EQ(child->getsprite()->getPosition(), parent->getsprite()->getPosition());
    EXPECT_EQ(child->getsprite()->getPhysicsBody()->getVelocity(), Vec2(500, 10));
    // The parent shrinks to level 3 (10816) and the child adds a level 1 area (676), so the total
    // has to reflect both changes.
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 10816 + 676);
    EXPECT_EQ(statusShown("Status_02.png"), 1);
}

TEST_F(AlienMgrTest, ACrowdedFieldRefusesSplitsAndKeepsTheBudget) {
    setPlayerLv(2);
    fill(24);
    // The field holds 24 x 676 + 43264 = 59488, far below the full area, so the refusal comes from
    // the number of aliens and not from the space they take.
    Alien* parent = add(0, 5, Vec2(360, 900));  // the 25th
    mgr()->setHaveCanChgStateCount(4);
    random_.script({});
    mgr()->AlienAction(eHitType_Wall, parent, nullptr);  // level 5 on a wall always splits
    EXPECT_EQ(count(), 25u);
    EXPECT_EQ(lvOf(parent), 5);
    // A refused split is no reaction, so it must not use up one of the four that are due.
    EXPECT_EQ(mgr()->getHaveCanChgStateCount(), 4);
}

TEST_F(AlienMgrTest, ANewPlayersSmallFieldSplitsBigAliensWithoutADraw) {
    struct Case {
        int playerLv;
        int aliens;
        int lv;
        bool atOnce;
    };
    // The rule needs all three conditions: player level 1, at most five aliens, and level 4 or
    // higher. Each of the last three cases breaks exactly one of them.
    const Case cases[] = {{1, 5, 4, true}, {1, 5, 5, true}, {1, 6, 4, false}, {2, 5, 4, false}, {1, 5, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerLv << " " << c.aliens << " " << c.lv);
        SetUp();
        setPlayerLv(c.playerLv);
        fill(c.aliens - 1);
        Alien* alien = add(0, c.lv, Vec2(360, 900));
        // Growing and splitting move the level in opposite directions, so a drawn 0 and a split
        // without a draw cannot be confused.
        random_.script({0, 0, 0, 0, 0, 0});  // r = 0 would grow
        mgr()->AlienAction(eHitType_Wall, alien, nullptr);
        EXPECT_EQ(lvOf(alien), c.atOnce ? c.lv - 1 : c.lv + 1);
        EXPECT_EQ(count(), static_cast<std::size_t>(c.atOnce ? c.aliens + 1 : c.aliens));
    }
}

TEST_F(AlienMgrTest, MergeTurnsTheActorIntoTheNewTypeInPlaceAndRemovesThePartner) {
    Alien* actor = add(0, 3, Vec2(100, 100));
    Alien* partner = add(0, 2, Vec2(150, 100));
    // The extra reference keeps the partner alive after the manager lets go, so its parent can
    // still be read below.
    engine::RefPtr<Alien> keptPartner(partner);
    // Type 0 with type 0 on planet 0 with building 0 at player level 1 gives type 1 only (no
    // draw); level 3 with a merge: Grow 41, Mix 20, Split 39 out of 100; r = 50 merges.
    random_.script({50, 0});
    mgr()->AlienAction(eHitType_Alien, actor, partner);
    // The two draws are the action and the start of the actor's new body. The value 50 lies past
    // Grow's 41 and below 41 + 20 = 61, where Mix ends.
    EXPECT_EQ(random_.draws(), 2u);  // type 1 merges at rate 100: no unused draw
    EXPECT_EQ(actor->getalienData()->AlienType, 1);
    EXPECT_EQ(lvOf(actor), 1);
    EXPECT_EQ(actor->getsprite()->getPosition(), Vec2(100, 100));
    EXPECT_FLOAT_EQ(restitutionOf(actor), 1.0f);
    EXPECT_EQ(mgr()->getAlienVec(), std::vector<Alien*>{actor});
    EXPECT_EQ(partner->getParent(), nullptr);
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 676);
    EXPECT_EQ(statusShown("Status_03.png"), 1);

    // A result with a merge rate below 100 draws once more and merges all the same: type 1 with
    // type 2 gives type 5 (rate 30) on planet 1 with building 1 from player level 5.
    setPlayerLv(5);
    mgr()->SetEnvironment(ePlanetType_1, eBuildingType_1);
    // The first merge left the actor at level 1, which grows without a draw, so it is raised to
    // level 3 to make merging possible again.
    actor->SetLv(3);
    Alien* other = add(2, 1, Vec2(200, 100));
    mgr()->RefreshAllAlienArea();
    // The script is set after SetLv because a level change draws for its new body and would use up
    // the first number. Here 50 picks the merge, 99 is the rate draw, which would fail against 30
    // if it were obeyed, and 0 starts the new body.
    random_.script({50, 99, 0});
    mgr()->AlienAction(eHitType_Alien, actor, other);
    EXPECT_EQ(random_.draws(), 3u);
    EXPECT_EQ(actor->getalienData()->AlienType, 5);
    EXPECT_EQ(count(), 1u);
}

// A merged alien and both aliens of a split pop: the picture swells and settles back to the
// level's size, and a ring at least a fingertip wide bursts from it and goes.
TEST_F(AlienMgrTest, MergedAndSplitAliensPop) {
    // Measures the widest ring on screen, with the sprite's scale applied, and gives 0 when no
    // ring is left.
    auto burstWidth = [this] {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame("pop_burst.png");
        float widest = 0;
        for (engine::Node* child : mgr()->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getSpriteFrame() == frame)
                widest = std::max(widest, sprite->getContentSize().width * sprite->getScaleX());
        return widest;
    };
    Alien* actor = add(0, 3, Vec2(100, 100));
    Alien* partner = add(0, 2, Vec2(150, 100));
    random_.script({50, 0});  // merges (see above)
    mgr()->AlienAction(eHitType_Alien, actor, partner);
    EXPECT_NE(actor->getsprite()->getActionByTag(Alien::kPopActionTag), nullptr);
    EXPECT_EQ(statusShown("pop_burst.png"), 1);
    // At 0.3 seconds the ring must have reached its minimum width and still be there; one more
    // frame, at 0.4 seconds, ends both ring and pop.
    frames(3, 0.1f);
    EXPECT_GE(burstWidth(), AlienMgr::kPopBurstMinimum) << "the ring of a level-1 alien is too small to see";
    frames(1, 0.1f);
    EXPECT_EQ(actor->getsprite()->getActionByTag(Alien::kPopActionTag), nullptr);
    EXPECT_FLOAT_EQ(actor->getsprite()->getScale(), DataDefine::GetInstance()->GetLvScale(1));
    EXPECT_EQ(statusShown("pop_burst.png"), 0);

    setPlayerLv(2);
    Alien* parent = add(5, 4, Vec2(300, 500));
    random_.script({30, 0, 1, 0, 1});  // splits (see above)
    mgr()->AlienAction(eHitType_Wall, parent, nullptr);
    // A split appends its child to the list, so the last entry is the new alien.
    Alien* child = mgr()->getAlienVec().back();
    EXPECT_NE(parent->getsprite()->getActionByTag(Alien::kPopActionTag), nullptr);
    EXPECT_NE(child->getsprite()->getActionByTag(Alien::kPopActionTag), nullptr);
    EXPECT_EQ(statusShown("pop_burst.png"), 2);
    // A level change in the middle of a pop ends it at the new level's size.
    parent->SetLv(5);
    EXPECT_EQ(parent->getsprite()->getActionByTag(Alien::kPopActionTag), nullptr);
    EXPECT_FLOAT_EQ(parent->getsprite()->getScale(), DataDefine::GetInstance()->GetLvScale(5));
}

TEST_F(AlienMgrTest, MergeInsideAPhysicsStepTakesEffectWhenTheStepEnds) {
    Alien* actor = add(0, 3, Vec2(100, 500));
    // Level 3 bodies have a radius of 42, so centres 90 apart leave a gap of 6. At 300 a second
    // the actor closes it in 0.02 seconds, within the first few frames.
    Alien* partner = add(0, 3, Vec2(190, 500));
    actor->getsprite()->getPhysicsBody()->setVelocity(Vec2(300, 0));
    partner->getsprite()->getPhysicsBody()->setVelocity(Vec2::ZERO);
    // Holding the body lets the test ask for its world after the partner itself may be gone.
    engine::RefPtr<engine::PhysicsBody> partnerBody(partner->getsprite()->getPhysicsBody());
    random_.script({50, 0, 0, 0});
    int reactions = 0;
    engine::PhysicsContactListener* listener = engine::PhysicsContactListener::create();
    // The callback runs while Chipmunk is stepping, when its space is locked and bodies cannot be
    // taken out or put in. The merge does both, so those changes have to wait until the step ends.
    listener->onContactPreSolve = [&](engine::PhysicsContact& contact, engine::PhysicsContactPreSolve&) {
        auto alienOf = [](engine::PhysicsShape* shape) {
            // The body hangs on the picture, not on the alien, so the alien is the parent of the
            // body's node.
            return static_cast<Alien*>(shape->getBody()->getNode()->getParent());
        };
        Alien* a = alienOf(contact.getShapeA());
        Alien* b = alienOf(contact.getShapeB());
        // The two shapes can arrive in either order, so the roles are sorted here to make the
        // intended alien the one that survives. Only the first contact starts a merge; later ones
        // are just counted.
        if (reactions++ == 0) mgr()->AlienAction(eHitType_Alien, a == actor ? a : b, a == actor ? b : a);
        return true;
    };
    world()->addContactListener(listener, 10);
    for (int i = 0; i < 30 && reactions == 0; ++i) frames(1, 1.0f / 60.0f);
    ASSERT_EQ(reactions, 1);
    EXPECT_EQ(actor->getalienData()->AlienType, 1);
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(partnerBody->getWorld(), nullptr);
    EXPECT_EQ(cpBodyGetSpace(partnerBody->getCpBody()), nullptr);
    // The merge also gave the actor a new body, and that one must have entered the space, or the
    // alien would no longer collide.
    EXPECT_EQ(cpBodyGetSpace(actor->getsprite()->getPhysicsBody()->getCpBody()), world()->getCpSpace());
    frames(10, 1.0f / 60.0f);
    EXPECT_EQ(reactions, 1);  // the partner is gone for good
}

TEST_F(AlienMgrTest, ReplayPlaysMissedReactionsThenStartsTheNutrientTimer) {
    // One alien: both draws pick it, so it always reacts alone (wall kind: level 1 grows).
    Alien* alone = add(0, 1);
    random_.script({});
    // The first argument is the number of missed reactions, played at one per 0.05 second tick;
    // the second says whether the field dies at the end. Three ticks take level 1 to 4, and a
    // fourth finds nothing left and starts the regular timer.
    mgr()->StartElapsedTimer(3, false);
    frames(3, 0.05f);
    EXPECT_EQ(lvOf(alone), 4);
    EXPECT_FALSE(mgr()->isScheduled("Timer"));
    frames(1, 0.05f);
    EXPECT_FALSE(mgr()->isScheduled("ElapsedTimer"));
    EXPECT_TRUE(mgr()->isScheduled("Timer"));

    // Two aliens: different draws make a contact between them.
    Alien* second = add(0, 1, Vec2(100, 100));
    mgr()->StopTimer();
    // The first number picks the acting alien and the second its partner: 1 acts on 0, so only the
    // second alien changes.
    random_.script({1, 0});
    mgr()->StartElapsedTimer(1, false);
    frames(1, 0.05f);
    EXPECT_EQ(lvOf(second), 2);  // alien 1 acted (level 1 grows even with a partner)
    EXPECT_EQ(lvOf(alone), 4);
}

TEST_F(AlienMgrTest, ReplayEndsAtOnceOnAnEmptyFieldAndMayEndInDeath) {
    // With no aliens there is nobody to react, so the ten reactions are dropped on the first tick.
    mgr()->StartElapsedTimer(10, true);
    frames(1, 0.05f);
    EXPECT_FALSE(mgr()->isScheduled("ElapsedTimer"));
    EXPECT_TRUE(mgr()->isScheduled("Timer"));

    mgr()->StopTimer();
    std::vector<Alien*> aliens = fill(3, 2);
    aliens[2]->SetLv(5);
    // With no reactions left the first tick goes straight to the ending, where the death flag
    // kills the whole field before the regular timer starts.
    mgr()->StartElapsedTimer(0, true);
    frames(1, 0.05f);
    for (Alien* alien : aliens) EXPECT_EQ(alien->getalienData()->AlienType, eAlienType_Dead);
    EXPECT_EQ(lvOf(aliens[0]), 2);
    EXPECT_EQ(lvOf(aliens[2]), 3);
    EXPECT_TRUE(mgr()->isScheduled("Timer"));
}

TEST_F(AlienMgrTest, PausingStopsARunningReplay) {
    fill(2);
    mgr()->StartElapsedTimer(50, true);
    frames(1, 0.05f);
    // Stopping has to cancel the replay as well as the regular timer. Otherwise 49 reactions would
    // remain, with the deaths at their end.
    mgr()->StopTimer();
    frames(20, 0.05f);
    EXPECT_FALSE(mgr()->isScheduled("ElapsedTimer"));
    EXPECT_FALSE(mgr()->isScheduled("Timer"));
    for (Alien* alien : mgr()->getAlienVec()) EXPECT_NE(alien->getalienData()->AlienType, eAlienType_Dead);
}

TEST_F(AlienMgrTest, FoodFeedsItsEaterAndRandomOthers) {
    std::vector<Alien*> aliens = fill(4);
    // EatCount 3, AddLv 1: the eater, then alien 2 twice; every level change draws a new body.
    random_.script({0, 2, 0, 2, 0});
    mgr()->AlienEatFood(food(3), aliens[0]);
    EXPECT_EQ(random_.draws(), 5u);
    EXPECT_FALSE(random_.overrun());
    EXPECT_EQ(lvOf(aliens[0]), 2);
    EXPECT_EQ(lvOf(aliens[2]), 3);
    EXPECT_EQ(lvOf(aliens[1]), 1);
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 4225 + 10816 + 676 + 676);

    // A missing food or a missing eater makes the call do nothing.
    mgr()->AlienEatFood(nullptr, aliens[0]);
    mgr()->AlienEatFood(food(1), nullptr);
    EXPECT_EQ(timeOf(aliens[1]), 0);
}

TEST_F(AlienMgrTest, TheFeastFoodFeedsEveryAlienOncePerSecond) {
    std::vector<Alien*> aliens = fill(3);
    // The eater gains its level at once, and a timer then raises the whole field once a second for
    // three ticks, the food's AddLv. The eater therefore ends at 1 + 1 + 3 = 5 and the others at
    // 4.
    mgr()->AlienEatFood(food(5), aliens[0]);  // EatCount 99, AddLv 3
    EXPECT_EQ(lvOf(aliens[0]), 2);
    EXPECT_EQ(lvOf(aliens[1]), 1);
    for (int tick = 1; tick <= 3; ++tick) {
        frames(1, 1.0f);
        EXPECT_EQ(lvOf(aliens[1]), 1 + tick);
    }
    EXPECT_EQ(lvOf(aliens[0]), 5);
    EXPECT_FALSE(mgr()->isScheduled("UpAlienLvTimer"));
    // Two further seconds show that the timer really stopped after its third tick.
    frames(2, 1.0f);
    EXPECT_EQ(lvOf(aliens[2]), 4);
}

TEST_F(AlienMgrTest, FeedingStopsAsSoonAsTheFieldIsFull) {
    std::vector<Alien*> aliens;
    for (int i = 0; i < 12; ++i) aliens.push_back(add(0, 4, Vec2(60.0f * i, 300)));
    aliens.push_back(add(0, 1, Vec2(400, 900)));
    // The start is 12 x 24336 + 676 = 292708, and each step from level 4 to 5 adds 18928. After
    // the eater, ten more steps give 500916, still below the limit; the eleventh gives 519844, so
    // the check must run after each alien, not once per tick.
    mgr()->AlienEatFood(food(5), aliens[0]);  // 311636: the eater is at level 5
    frames(1, 1.0f);                          // the 11th level-4 alien to reach level 5 fills the field (519844)
    int atFive = 0;
    for (Alien* alien : aliens) atFive += lvOf(alien) == 5;
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 519844);
    EXPECT_EQ(atFive, 12);
    EXPECT_EQ(lvOf(aliens[12]), 1);  // never reached
    EXPECT_FALSE(mgr()->isScheduled("UpAlienLvTimer"));
    // The total now lies above the limit, so this food is refused and not even its growth time is
    // added.
    mgr()->AlienEatFood(food(1), aliens[12]);
    EXPECT_EQ(timeOf(aliens[12]), 0);
}

TEST_F(AlienMgrTest, TouchesPokeEveryAlienUnderThemAndSellTheNearest) {
    Alien* left = add(0, 2, Vec2(100, 100));  // picture 65 x 54.5
    Alien* right = add(0, 2, Vec2(130, 100));
    Alien* far = add(0, 2, Vec2(400, 400));
    random_.script({});
    // The pictures are 65 wide, so they cover x from 67.5 to 132.5 and from 97.5 to 162.5. A touch
    // at 115 is inside both.
    mgr()->TouchAlien(touchAt(Vec2(115, 100)));
    EXPECT_NE(left->getsprite()->getActionByTag(Alien::kWobbleActionTag), nullptr);
    EXPECT_NE(right->getsprite()->getActionByTag(Alien::kWobbleActionTag), nullptr);
    EXPECT_EQ(far->getsprite()->getActionByTag(Alien::kWobbleActionTag), nullptr);

    const AlienData* sold = nullptr;
    int soldLv = 0;
    // The odd start value shows that a miss leaves the output arguments untouched.
    Vec2 soldAt(-1, -1);
    EXPECT_FALSE(mgr()->SellClick(touchAt(Vec2(700, 1200)), sold, soldLv, soldAt));
    EXPECT_EQ(sold, nullptr);
    EXPECT_EQ(soldAt, Vec2(-1, -1));
    // Equally near both: the earlier one goes.
    EXPECT_TRUE(mgr()->SellClick(touchAt(Vec2(115, 100)), sold, soldLv, soldAt));
    EXPECT_EQ(mgr()->getAlienVec(), (std::vector<Alien*>{right, far}));
    Alien* dead = add(19, 3, Vec2(120, 100));
    // Emptying the pool drops the creation reference. The parent check below then works only
    // because selling itself keeps the alien alive until the frame ends.
    engine::AutoreleasePool::getInstance().clear();  // only the manager holds it now
    // The touch is 1 away from the dead alien and 9 from the right one, so the nearest is sold
    // even though it comes last in the list. Being dead does not prevent a sale.
    EXPECT_TRUE(mgr()->SellClick(touchAt(Vec2(121, 100)), sold, soldLv, soldAt));
    EXPECT_EQ(sold->AlienType, eAlienType_Dead);
    EXPECT_EQ(soldLv, 3);
    EXPECT_EQ(soldAt, Vec2(120, 100));
    EXPECT_EQ(mgr()->getAlienVec(), (std::vector<Alien*>{right, far}));
    EXPECT_EQ(dead->getParent(), nullptr);  // a sold alien lives on until the frame ends
    EXPECT_EQ(mgr()->getAllAlienTotalArea(), 2 * 4225);
}

}  // namespace
