/*
 * Builds the language panel from its scene file and keeps the ticks in line with the chosen
 * language. init sets the starting choice, and SetLanguage changes it later; both go through
 * ShowTick, which accepts or refuses the value.
 */
#include "game/panels/ChgLanguageLayer.h"

#include <iterator>

#include "engine/base/Create.h"
#include "engine/scene/Director.h"
#include "game/ui/SceneBinder.h"

ChgLanguageLayer* ChgLanguageLayer::Create(eLangeage current) { return engine::create<ChgLanguageLayer>(current); }

bool ChgLanguageLayer::init(eLangeage current) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    SceneBinder file(kSceneFile);
    m_RootNode = file.getRoot();
    m_Timeline = file.getTimeline();
    m_RootNode->runAction(m_Timeline.get());
    addChild(m_RootNode);

    m_TraditionalChineseBtn = file.Find<engine::ui::Button>(m_RootNode, "TraditionalChineseBtn");
    m_TraditionalChineseTick = file.Find<engine::Sprite>(m_RootNode, "TraditionalChineseTick");
    m_SimplifiedChineseBtn = file.Find<engine::ui::Button>(m_RootNode, "SimplifiedChineseBtn");
    m_SimplifiedChineseTick = file.Find<engine::Sprite>(m_RootNode, "SimplifiedChineseTick");
    m_EnglishBtn = file.Find<engine::ui::Button>(m_RootNode, "EnglishBtn");
    m_EnglishTick = file.Find<engine::Sprite>(m_RootNode, "EnglishTick");
    m_ChgLanguageBackBtn = file.Find<engine::ui::Button>(m_RootNode, "CloseBtn");

    // Set directly, not through SetLanguage, which returns early when the value equals the
    // member's default and would leave the ticks as the scene file has them.
    m_ChooseLangeage = current;
    ShowTick(current);
    m_Timeline->play("Show", false);
    return true;
}

void ChgLanguageLayer::SetLanguage(eLangeage langeage) {
    if (langeage == m_ChooseLangeage) return;
    // The choice moves only after ShowTick has accepted the value, so the two cannot disagree.
    if (ShowTick(langeage)) m_ChooseLangeage = langeage;
}

bool ChgLanguageLayer::ShowTick(eLangeage langeage) {
    // The order must follow the eLangeage values, since the value is the index: English is 2 and
    // shows ticks[2].
    engine::Sprite* ticks[] = {m_TraditionalChineseTick, m_SimplifiedChineseTick, m_EnglishTick};
    int index = static_cast<int>(langeage);
    if (index < 0 || index >= static_cast<int>(std::size(ticks))) return false;
    for (int i = 0; i < static_cast<int>(std::size(ticks)); ++i) ticks[i]->setVisible(i == index);
    return true;
}
