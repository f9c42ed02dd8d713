// ChgLanguageLayer: the language scene's panel: a button and a tick for each interface language
// (0 Traditional Chinese, 1 Simplified Chinese, 2 English) and a back button. It holds the
// language the player has ticked; the scene acts on the buttons.
// Promises: at most one tick shows, the chosen language's; a value other than 0, 1 or 2 changes
// neither the choice nor the ticks.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "game/data/DataTypes.h"

class ChgLanguageLayer : public engine::LayerColor {
public:
    static ChgLanguageLayer* Create(eLangeage current);
    using engine::LayerColor::init;
    bool init(eLangeage current);

    // Ticks `langeage` and makes it the choice.
    void SetLanguage(eLangeage langeage);
    eLangeage getChooseLangeage() const { return m_ChooseLangeage; }

    virtual engine::ui::Button* getTraditionalChineseBtn() const { return m_TraditionalChineseBtn; }
    virtual void setTraditionalChineseBtn(engine::ui::Button* node) { m_TraditionalChineseBtn = node; }
    virtual engine::Sprite* getTraditionalChineseTick() const { return m_TraditionalChineseTick; }
    virtual void setTraditionalChineseTick(engine::Sprite* node) { m_TraditionalChineseTick = node; }
    virtual engine::ui::Button* getSimplifiedChineseBtn() const { return m_SimplifiedChineseBtn; }
    virtual void setSimplifiedChineseBtn(engine::ui::Button* node) { m_SimplifiedChineseBtn = node; }
    virtual engine::Sprite* getSimplifiedChineseTick() const { return m_SimplifiedChineseTick; }
    virtual void setSimplifiedChineseTick(engine::Sprite* node) { m_SimplifiedChineseTick = node; }
    virtual engine::ui::Button* getEnglishBtn() const { return m_EnglishBtn; }
    virtual void setEnglishBtn(engine::ui::Button* node) { m_EnglishBtn = node; }
    virtual engine::Sprite* getEnglishTick() const { return m_EnglishTick; }
    virtual void setEnglishTick(engine::Sprite* node) { m_EnglishTick = node; }
    virtual engine::ui::Button* getChgLanguageBackBtn() const { return m_ChgLanguageBackBtn; }
    virtual void setChgLanguageBackBtn(engine::ui::Button* node) { m_ChgLanguageBackBtn = node; }
    engine::Timeline* getTimeline() const { return m_Timeline.get(); }

    static constexpr const char* kSceneFile = "studio/Language.csb";

private:
    friend class engine::Creator;
    ChgLanguageLayer() = default;

    // Shows only the tick of `langeage`; false (and nothing changed) for an unknown value.
    bool ShowTick(eLangeage langeage);

    // The nodes belong to the panel's tree, which the layer keeps as a child.
    engine::ui::Button* m_TraditionalChineseBtn = nullptr;
    engine::Sprite* m_TraditionalChineseTick = nullptr;
    engine::ui::Button* m_SimplifiedChineseBtn = nullptr;
    engine::Sprite* m_SimplifiedChineseTick = nullptr;
    engine::ui::Button* m_EnglishBtn = nullptr;
    engine::Sprite* m_EnglishTick = nullptr;
    engine::ui::Button* m_ChgLanguageBackBtn = nullptr;
    eLangeage m_ChooseLangeage = eLangeage_TraditionalChinese;

    engine::Node* m_RootNode = nullptr;
    engine::RefPtr<engine::Timeline> m_Timeline;
};
