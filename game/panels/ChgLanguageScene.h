// ChgLanguageScene: the scene where the player picks the interface language, entered from the
// settings panel after the game was saved and every listener removed. A tick on a language
// takes effect in the rules data at once; the back button swaps the language atlases in the
// sprite-frame cache, tells the host the choice and starts a new game scene. The back key does
// nothing here.
// Promises: the back button acts once, and the language buttons no longer act after it;
// afterwards exactly the chosen language's atlases are the language atlases in the cache.
#pragma once

#include <array>

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/panels/ChgLanguageLayer.h"

class ChgLanguageScene : public engine::Scene {
public:
    static ChgLanguageScene* create();
    bool init() override;

    void OnTraditionalChineseBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnSimplifiedChineseBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnEnglishBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnChgLanguageBackBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    ChgLanguageLayer* getlanguageLayer() const { return m_languageLayer; }
    bool getLeaving() const { return m_Leaving; }

    // The sprite-frame atlases of each language (eLangeage order), loaded in this order.
    static constexpr std::array<std::array<const char*, 3>, 3> kLanguageAtlases = {{
        {"image/common_ui.plist", "image/common_ui2.plist", "image/common_ui3.plist"},
        {"image/common_ui_cn.plist", "image/common_ui2_cn.plist", "image/common_ui3_cn.plist"},
        {"image/common_ui_eng.plist", "image/common_ui2_eng.plist", "image/common_ui3_eng.plist"},
    }};

private:
    friend class engine::Creator;
    ChgLanguageScene() = default;

    void ChooseLanguage(engine::ui::Widget::TouchEventType type, eLangeage langeage);

    ChgLanguageLayer* m_languageLayer = nullptr;  // a child of the scene
    bool m_Leaving = false;
};
