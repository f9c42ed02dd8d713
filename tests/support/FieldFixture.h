// FieldFixture: a running physics scene (no gravity) holding a fresh AlienMgr, with the game's
// rules data, a player state in a temporary writable directory, the sound manager on the dummy
// audio driver, plain pictures for every alien, food and status frame, a scripted random source
// and a log capture (test helper).
#pragma once

#include <cstdio>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/GameApp.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/user/UserDataMgr.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PhysicsSceneFixture.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiFrames.h"

namespace testing_support {

class FieldFixture : public PhysicsSceneFixture {
protected:
    void SetUp() override {
        PhysicsSceneFixture::SetUp();
        engine::FileUtils::getInstance().setWritablePath(dir_.path());
        for (int i = 1; i <= 40; ++i) addFrame(frameName("Character_%02d.png", i), 130, 109);
        for (int i = 1; i <= 5; ++i) addFrame(frameName("Food_%02d.png", i), 40, 40);
        for (int i = 1; i <= 3; ++i) addFrame(frameName("Status_%02d.png", i), 50, 50);
        addFrame("pop_burst.png", 96, 96);
        mgr_ = AlienMgr::create();
        scene()->addChild(mgr_);
        mgr_->RefreshAllAlienArea();  // as the HUD does before it restores aliens
    }
    void TearDown() override {
        PhysicsSceneFixture::TearDown();
        GameApp::DestroyManagers();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    static std::string frameName(const char* format, int number) {
        char name[32];
        std::snprintf(name, sizeof name, format, number);
        return name;
    }
    static const AlienData* record(int type) {
        return DataDefine::GetInstance()->GetAlienData(static_cast<eAlienType>(type));
    }
    static const FoodData* food(int type) { return DataDefine::GetInstance()->GetFoodData(type); }
    static TheFieldAlienData fieldData(int lv, int have = 0, int notHave = 0) {
        TheFieldAlienData data;
        data.AlienLv = lv;
        data.HaveNutrientTime = have;
        data.NotHaveNutrientTime = notHave;
        return data;
    }

    AlienMgr* mgr() const { return mgr_; }
    // An alien of `type` at `lv` added to the manager at `pos`.
    Alien* add(int type, int lv, engine::Vec2 pos = engine::Vec2(360, 640)) {
        return mgr_->AddAlien(fieldData(lv), record(type), pos);
    }
    static float restitutionOf(const Alien* alien) {
        return alien->getsprite()->getPhysicsBody()->getFirstShape()->getMaterial().restitution;
    }

    TempDir dir_;
    LogCapture log_;
    ScriptedRandom random_;

private:
    AlienMgr* mgr_ = nullptr;
};

}  // namespace testing_support
