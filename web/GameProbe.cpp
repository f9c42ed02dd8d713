/*
 * Builds the JSON in one pass over the live scene and singletons, writing straight into a string
 * buffer. The entry point opens the root object, lets the field helper add its keys to it when a
 * game scene runs, then adds the player's and host's values. Keys whose source is absent are left
 * out, so a reader must test for them.
 */
#include "web/GameProbe.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/scene/LoginScene.h"
#include "game/user/UserDataMgr.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Must match the cases of guideButton: a step without a case there would be reported with no
// button position.
constexpr int kGuideSteps = 5;

void point(Writer& out, const engine::Vec2& at) {
    out.StartArray();
    out.Double(at.x);
    out.Double(at.y);
    out.EndArray();
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    // The bounding box is in the parent's space, so the parent converts its centre; a node without
    // a parent is taken as it stands.
    const engine::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

// The confirm button of each guide step, in step order.
const engine::Node* guideButton(const GameLayer* layer, int step) {
    switch (step) {
        case 1: return layer->getTechRoot_1_ConfirmBtn();
        case 2: return layer->getTechRoot_2_ConfirmBtn();
        case 3: return layer->getTechRoot_3_ConfirmBtn();
        case 4: return layer->getTechRoot_4_ConfirmBtn();
        case 5: return layer->getTechGetAlien_ConfirmBtn();
        default: return nullptr;
    }
}

void describeField(Writer& out, GameScene* scene) {
    GameLayer* layer = scene->getgameLayer();
    int step = 0;
    // The lowest visible step wins, and without a guide clipper the step stays 0.
    if (layer && layer->getGuide().getGuideClipper())
        for (int s = 1; s <= kGuideSteps && step == 0; ++s)
            if (layer->getGuide().getNewHandNode(s) && layer->getGuide().getNewHandNode(s)->isVisible()) step = s;
    out.Key("guideStep");
    out.Int(step);
    // Step 0 falls to guideButton's default and yields null, so the key is then omitted.
    if (const engine::Node* button = layer ? guideButton(layer, step) : nullptr) {
        out.Key("guideButton");
        point(out, worldCentre(button));
    }
    out.Key("aliens");
    out.StartArray();
    // Without a layer or manager the array is still written, but empty; aliens that have no sprite
    // are skipped, so its length can be below the alien count.
    if (layer && layer->getalienMgr())
        for (Alien* alien : layer->getalienMgr()->getAlienVec())
            if (alien->getsprite()) point(out, worldCentre(alien->getsprite()));
    out.EndArray();
    if (engine::PhysicsWorld* world = scene->getPhysicsWorld()) {
        out.Key("gravity");
        point(out, world->getGravity());
    }
}

}  // namespace

std::string GameProbe::describe(const FrameStats& stats, const std::string& hostDialog) {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* game = dynamic_cast<GameScene*>(running);
    out.Key("scene");
    // A null running scene fails both casts and reads "other".
    out.String(game ? "game" : dynamic_cast<LoginScene*>(running) ? "login" : "other");
    if (game) describeField(out, game);
    if (UserDataMgr::HasInstance()) {
        UserDataMgr* user = UserDataMgr::GetInstance();
        out.Key("coins");
        out.Int(user->getCoin());
        out.Key("level");
        out.Int(user->getPlayerLv());
        out.Key("guideDone");
        out.Bool(user->getAlreadyNewPlayerTech());
    }
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    out.Key("frameSize");
    point(out, engine::Vec2(frame.width, frame.height));
    out.Key("hostDialog");
    out.String(hostDialog.c_str());
    out.Key("frames");
    out.Int64(stats.frames);
    out.Key("workSeconds");
    out.Double(stats.workSeconds);
    out.EndObject();
    // The returned string copies the text before the local buffer is destroyed.
    return buffer.GetString();
}
