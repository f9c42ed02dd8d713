// PanelFixture: the player-state fixture plus what a panel needs: the rules data, the sound
// manager, the panels' scene files from tests/fixtures/panels/ in front of the search paths and
// a running scene to hang panels on, with taps delivered through the event dispatcher (test
// helper).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/events/EventTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "tests/support/PlayerStateFixture.h"

namespace testing_support {

class PanelFixture : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        std::vector<std::string> paths{std::string(ORBLING_FIXTURE_DIR) + "/panels/"};
        paths.insert(paths.end(), savedPaths_.begin(), savedPaths_.end());
        engine::FileUtils::getInstance().setSearchPaths(paths);
        DataDefine::GetInstance();
        user_ = UserDataMgr::GetInstance();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
        PlayerStateFixture::TearDown();  // destroys every manager
    }

    // The sound ids played since the last call.
    std::set<int> takeSounds() {
        std::set<int> ids;
        for (const auto& [id, effect] : PersonalAudioEngine::GetInstance()->GetLoopEffects()) ids.insert(id);
        PersonalAudioEngine::DestroyInstance();
        return ids;
    }

    // A touch that begins and ends at the centre of `widget`.
    static void tap(engine::ui::Widget* widget) {
        engine::Size size = widget->getContentSize();
        tapAt(widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, point);
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, point);
    }

    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    // Only the host messages with these ids, in order.
    std::vector<int> messageIds() const {
        std::vector<int> ids;
        for (const auto& message : host_.messages()) ids.push_back(message.id);
        return ids;
    }

    UserDataMgr* user_ = nullptr;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> savedPaths_;
};

}  // namespace testing_support
