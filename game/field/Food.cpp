/*
 * Builds a food in two stages: the sprite shows at once, and a delayed action adds its circular
 * body later.
 */
#include "game/field/Food.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/physics/PhysicsBody.h"

Food* Food::create(const FoodData* foodData) {
    if (!foodData) return nullptr;
    return engine::createWith<Food>([foodData](Food* food) {
        food->setSpriteFrame(foodData->PicName);
        // The frame is tested first, so a food without a picture never reaches init and starts no
        // delayed action.
        return food->getSpriteFrame() && food->init(foodData);
    });
}

Food::~Food() {
    // Clears the back pointer set in addBody so the body cannot lead to a destroyed food; before
    // the delay ends there is no body.
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setOwner(nullptr);
}

bool Food::init(const FoodData* foodData) {
    m_foodData = foodData;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { addBody(); })));
    return true;
}

const FoodData* Food::getfoodData() const { return m_foodData; }

void Food::addBody() {
    engine::PhysicsBody* body =
        engine::PhysicsBody::createCircle(getContentSize().width * 0.5f, engine::PhysicsMaterial(0.0f, 0.0f, 0.0f));
    body->setCategoryBitmask(kCategoryBitmask);
    body->setContactTestBitmask(kContactTestBitmask);
    body->setRotationEnable(false);
    body->setLinearDamping(0.0f);
    body->setAngularDamping(0.0f);
    body->setOwner(this);
    setPhysicsBody(body);
}
