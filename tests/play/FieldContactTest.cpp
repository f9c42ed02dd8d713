// The field's contacts as the game scene handles them inside the physics step: eating food,
// reactions of ready aliens against each other and against the walls, and the full field.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/field/Food.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

class FieldContactTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        Launch();
        user()->setAlreadyNewPlayerTech(true);
        user()->setAlreadyGetAlienTech(true);
        user()->save();
        Restart();
        field()->StopTimer();  // the test decides who is ready
    }
    // An alien at rest in the middle of the field.
    Alien* Place(eAlienType type, int level, const engine::Vec2& where) {
        TheFieldAlienData data;
        data.AlienLv = level;
        Alien* alien = field()->AddAlien(data, DataDefine::GetInstance()->GetAlienData(type), where);
        alien->getsprite()->getPhysicsBody()->setVelocity(engine::Vec2::ZERO);
        alien->getsprite()->getPhysicsBody()->setGravityEnable(false);
        return alien;
    }
    engine::Vec2 Middle() const { return {360.0f, (layer()->getTopPos().y + layer()->getBottomPos().y) / 2.0f}; }
    // Turns gravity through every direction, 90 frames each, and returns how far any alien centre
    // went into a wall (0 when every centre stayed inside the open field).
    float WorstWallDepth(const std::vector<Alien*>& aliens) {
        const float left = layer()->getLeftX();
        const float right = 720.0f - 1.0f;
        const float top = layer()->getTopPos().y;
        const float bottom = layer()->getBottomPos().y;
        const eScreenDirection turns[] = {eScreenDirection_Down, eScreenDirection_Left, eScreenDirection_Up,
                                          eScreenDirection_Right, eScreenDirection_Down};
        float worst = 0.0f;
        for (eScreenDirection direction : turns) {
            scene()->SetGravity(direction);
            for (int frame = 0; frame < 90; ++frame) {
                Frames(1);
                for (Alien* alien : aliens) {
                    const engine::Vec2 p = alien->getsprite()->getPosition();
                    worst = std::max({worst, left - p.x, p.x - right, bottom - p.y, p.y - top});
                }
            }
        }
        return worst;
    }
};

TEST_F(FieldContactTest, AnAlienEatsATouchingFoodOnce) {
    Alien* alien = Place(eAlienType_0, 2, Middle());
    const FoodData* food = DataDefine::GetInstance()->GetFoodData(2);
    engine::RefPtr<Food> meal(Food::create(food));  // kept alive to see it leave the field
    ASSERT_NE(meal, nullptr);
    meal->setPosition(Middle());
    field()->addChild(meal.get());
    const int before = alien->gettheFieldAlienData().HaveNutrientTime;
    for (int i = 0; i < 30 && meal->getParent() != nullptr; ++i) Frames(1);
    EXPECT_EQ(meal->getParent(), nullptr) << "the food was not eaten";
    EXPECT_EQ(alien->gettheFieldAlienData().HaveNutrientTime, before + food->GrowTime);
    EXPECT_NEAR(alien->getsprite()->getPhysicsBody()->getVelocity().length(), 0.0f, 1.0f)
        << "eating must not push the alien";
}

TEST_F(FieldContactTest, TwoTouchingReadyAliensMakeOneReaction) {
    Alien* first = Place(eAlienType_0, 1, Middle());
    Alien* second = Place(eAlienType_0, 1, Middle() + engine::Vec2(2.0f, 0.0f));
    first->setCanChgState(true);
    second->setCanChgState(true);
    field()->setHaveCanChgStateCount(1);
    Frames(1);
    const int grown = (first->gettheFieldAlienData().AlienLv == 2) + (second->gettheFieldAlienData().AlienLv == 2);
    EXPECT_EQ(grown, 1) << "exactly one of the two reacts (level 1 always grows)";
    EXPECT_EQ(field()->getHaveCanChgStateCount(), 0);
    Frames(10);
    EXPECT_EQ((first->gettheFieldAlienData().AlienLv == 2) + (second->gettheFieldAlienData().AlienLv == 2), 1)
        << "with the budget spent nothing else reacts";
}

TEST_F(FieldContactTest, AReadyAlienAgainstAWallReactsAlone) {
    Alien* alien = Place(eAlienType_0, 1, engine::Vec2(360.0f, layer()->getBottomPos().y + 2.0f));
    alien->getsprite()->getPhysicsBody()->setGravityEnable(true);
    alien->setCanChgState(true);
    field()->setHaveCanChgStateCount(1);
    for (int i = 0; i < 60 && alien->gettheFieldAlienData().AlienLv == 1; ++i) Frames(1);
    EXPECT_EQ(alien->gettheFieldAlienData().AlienLv, 2);
    EXPECT_EQ(field()->getAlienVec().size(), 1u);
}

TEST_F(FieldContactTest, ContactsNeedABudgetAndARoomyField) {
    struct Case {
        int budget;
        int level5Aliens;  // 12 of them fill the field
        bool reacts;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget << ", " << c.level5Aliens << " big aliens");
        for (Alien* alien : field()->getAlienVec()) field()->DestroyAlien(alien);
        for (int i = 0; i < c.level5Aliens; ++i) Place(eAlienType_19, 5, engine::Vec2(100.0f + 40.0f * i, 300.0f));
        Alien* first = Place(eAlienType_0, 1, Middle());
        Alien* second = Place(eAlienType_0, 1, Middle() + engine::Vec2(2.0f, 0.0f));
        first->setCanChgState(true);
        second->setCanChgState(true);
        field()->setHaveCanChgStateCount(c.budget);
        Frames(1);
        const bool reacted = first->gettheFieldAlienData().AlienLv == 2 || second->gettheFieldAlienData().AlienLv == 2;
        EXPECT_EQ(reacted, c.reacts);
    }
}

}  // namespace

// Hundreds of level-1 aliens (the smallest bodies, radius 3) thrown at the speed limit in every
// direction while gravity turns: the walls hold every centre inside the open field.
TEST_F(FieldContactTest, FastSmallAliensStayInsideTheWalls) {
    const float left = layer()->getLeftX();
    const float right = 720.0f - 1.0f;
    const float top = layer()->getTopPos().y;
    const float bottom = layer()->getBottomPos().y;
    const AlienData* type = DataDefine::GetInstance()->GetAlienData(eAlienType_0);
    std::vector<Alien*> aliens;
    for (int i = 0; i < 300; ++i) {
        TheFieldAlienData data;
        data.AlienLv = 1;
        const engine::Vec2 where(
            left + 10.0f + static_cast<float>(lrand48() % static_cast<long>(right - left - 20.0f)),
            bottom + 10.0f + static_cast<float>(lrand48() % static_cast<long>(top - bottom - 20.0f)));
        Alien* alien = field()->AddAlien(data, type, where);
        const float angle = static_cast<float>(i) * 2.39996f;
        alien->getsprite()->getPhysicsBody()->setVelocity(engine::Vec2(std::cos(angle), std::sin(angle)) * 2500.0f);
        aliens.push_back(alien);
    }
    const float worst = WorstWallDepth(aliens);
    EXPECT_LE(worst, 0.0f) << "an alien centre went " << worst << " px into a wall";
}

// A full field of every level, the small aliens squeezed by the big ones against the walls as
// the heap tumbles with the turning gravity: every centre stays inside the open field.
TEST_F(FieldContactTest, SmallAliensUnderACrowdOfBigOnesStayInsideTheWalls) {
    const float left = layer()->getLeftX();
    const float top = layer()->getTopPos().y;
    const float bottom = layer()->getBottomPos().y;
    const AlienData* type = DataDefine::GetInstance()->GetAlienData(eAlienType_0);
    std::vector<Alien*> aliens;
    for (int i = 0; i < 162; ++i) {  // 12 of level 5 (past the full mark on their own), 150 of level 1
        TheFieldAlienData data;
        data.AlienLv = i < 12 ? 5 : 1;
        const engine::Vec2 where(
            left + 20.0f + static_cast<float>(lrand48() % static_cast<long>(680.0f - left)),
            bottom + 20.0f + static_cast<float>(lrand48() % static_cast<long>(top - bottom - 40.0f)));
        aliens.push_back(field()->AddAlien(data, type, where));
    }
    const float worst = WorstWallDepth(aliens);
    EXPECT_LE(worst, 0.0f) << "an alien centre went " << worst << " px into a wall";
}
