/*
 * Reads the user data and the field's aliens and returns a line of text for each rule that does
 * not hold; an empty vector means that none was broken. Both checks pass their conditions through
 * expect, take alien positions from worldPosition and name the alien with describe. Neither stops
 * at the first problem, so one broken alien can yield several lines.
 */
#include "game/app/PlayAudit.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/user/UserDataMgr.h"

namespace {

// The text in `what` is built before the call even when the check holds, so whatever it reads must
// be valid for a healthy alien too.
void expect(std::vector<std::string>& problems, bool holds, const std::string& what) {
    if (!holds) problems.push_back(what);
}

// A sprite's own position is relative to its parent, so it goes through the parent to be
// comparable with the field's limits; without a parent it is used as it stands.
engine::Vec2 worldPosition(const Alien* alien) {
    const engine::Sprite* sprite = alien->getsprite();
    return sprite->getParent() ? sprite->getParent()->convertToWorldSpace(sprite->getPosition())
                               : sprite->getPosition();
}

// `index` is the alien's place in the list at the time of the check, so the same alien can have
// another number in a later run.
std::string describe(const Alien* alien, std::size_t index) {
    const engine::Vec2 at = worldPosition(alien);
    return "alien " + std::to_string(index) + " (type " + std::to_string(alien->getalienData()->AlienType) +
           ", level " + std::to_string(alien->gettheFieldAlienData().AlienLv) + ", at " + std::to_string(at.x) + ", " +
           std::to_string(at.y) + ")";
}

}  // namespace

std::vector<std::string> PlayAudit::checkNumbers(GameScene* scene) {
    std::vector<std::string> problems;
    UserDataMgr* user = UserDataMgr::GetInstance();
    expect(problems, user->getCoin() >= 0, "coins below 0: " + std::to_string(user->getCoin()));
    expect(problems, user->getPlayerExp() >= 0, "experience below 0: " + std::to_string(user->getPlayerExp()));
    expect(problems, user->getPlayerLv() >= 1, "level below 1: " + std::to_string(user->getPlayerLv()));
    expect(problems, user->getPayTimes() >= 0, "pay times below 0");
    expect(problems, user->getDailySignInCount() >= 0 && user->getDailySignInCount() <= 7,
           "sign-in count outside 0 to 7: " + std::to_string(user->getDailySignInCount()));
    for (const auto& [food, count] : user->GetFoodDataMap())
        expect(problems, count >= 0, "food " + std::to_string(food) + " count below 0");
    for (const auto& [type, count] : user->GetAlienAtlasData())
        expect(problems, count >= 0, "collection count of type " + std::to_string(type) + " below 0");

    const std::vector<Alien*> aliens = scene->getgameLayer()->getalienMgr()->getAlienVec();
    for (std::size_t i = 0; i < aliens.size(); ++i) {
        const TheFieldAlienData data = aliens[i]->gettheFieldAlienData();
        const engine::Vec2 at = worldPosition(aliens[i]);
        expect(problems, data.AlienLv >= 1 && data.AlienLv <= 5, describe(aliens[i], i) + ": level out of range");
        expect(problems, data.HaveNutrientTime >= 0 && data.NotHaveNutrientTime >= 0,
               describe(aliens[i], i) + ": a time below 0");
        expect(problems, std::isfinite(at.x) && std::isfinite(at.y), describe(aliens[i], i) + ": position not finite");
    }
    return problems;
}

std::vector<std::string> PlayAudit::checkField(GameScene* scene, float slack) {
    std::vector<std::string> problems;
    GameLayer* layer = scene->getgameLayer();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // Slack moves all four limits outwards: with a left edge of 20, a width of 640 and slack 5, x
    // may run from 15 to 645, ends included.
    const float left = layer->getLeftX() - slack, right = width + slack;
    const float bottom = layer->getBottomPos().y - slack, top = layer->getTopPos().y + slack;
    const std::vector<Alien*> aliens = layer->getalienMgr()->getAlienVec();
    for (std::size_t i = 0; i < aliens.size(); ++i) {
        const engine::Vec2 at = worldPosition(aliens[i]);
        // A NaN coordinate fails these comparisons too, so such an alien is reported as outside.
        expect(problems, at.x >= left && at.x <= right && at.y >= bottom && at.y <= top,
               describe(aliens[i], i) + " is outside the field");
    }
    return problems;
}
