/*
 * Runs the language choice from tap to new game scene. init builds the layer with the language now
 * in the rules data and connects its four buttons. A language button updates the layer's tick and
 * the rules data together. The back button then reads the choice from the layer, swaps the
 * atlases, informs the host and replaces the scene, with m_Leaving shutting out later taps.
 */
#include "game/panels/ChgLanguageScene.h"

#include <string>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/scene/GameScene.h"
#include "game/ui/SceneBinder.h"

using engine::ui::Widget;

ChgLanguageScene* ChgLanguageScene::create() { return engine::create<ChgLanguageScene>(); }

bool ChgLanguageScene::init() {
    if (!engine::Scene::init()) return false;
    m_Leaving = false;
    engine::Director* director = engine::Director::getInstance();
    // Centres content laid out 720 wide: a visible width of 1280 shifts the scene right by 280,
    // and one of 640 shifts it left by 40.
    setPosition((director->getVisibleSize().width - 720) / 2, 0);

    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // Scene-graph priority ties the listener to this scene, so the lambdas' captured this is not
    // called after the scene is gone.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);

    m_languageLayer = ChgLanguageLayer::Create(DataDefine::GetInstance()->getLangeage());
    if (!m_languageLayer) return false;
    addChild(m_languageLayer);

    SceneBinder::OnTouch(m_languageLayer->getTraditionalChineseBtn(), this,
                         &ChgLanguageScene::OnTraditionalChineseBtnClick);
    SceneBinder::OnTouch(m_languageLayer->getSimplifiedChineseBtn(), this,
                         &ChgLanguageScene::OnSimplifiedChineseBtnClick);
    SceneBinder::OnTouch(m_languageLayer->getEnglishBtn(), this, &ChgLanguageScene::OnEnglishBtnClick);
    SceneBinder::OnTouch(m_languageLayer->getChgLanguageBackBtn(), this, &ChgLanguageScene::OnChgLanguageBackBtnClick);
    return true;
}

void ChgLanguageScene::ChooseLanguage(Widget::TouchEventType type, eLangeage langeage) {
    // The handler is called for the other touch phases as well; acting only on ENDED gives one
    // choice and one sound per tap.
    if (type != Widget::TouchEventType::ENDED) return;
    // Once leaving, the atlases and the host already follow the choice; a late tap must not
    // change the rules data's language behind them.
    if (m_Leaving) return;
    // The layer and the rules data must get the same value: the back button takes the atlases and
    // the host message from the layer, while the next visit to this scene starts from the rules
    // data.
    m_languageLayer->SetLanguage(langeage);
    DataDefine::GetInstance()->setLangeage(langeage);
    PlaySound(SoundId::Button);
}

void ChgLanguageScene::OnTraditionalChineseBtnClick(engine::Ref*, Widget::TouchEventType type) {
    ChooseLanguage(type, eLangeage_TraditionalChinese);
}

void ChgLanguageScene::OnSimplifiedChineseBtnClick(engine::Ref*, Widget::TouchEventType type) {
    ChooseLanguage(type, eLangeage_SimplifiedChinese);
}

void ChgLanguageScene::OnEnglishBtnClick(engine::Ref*, Widget::TouchEventType type) {
    ChooseLanguage(type, eLangeage_English);
}

void ChgLanguageScene::OnChgLanguageBackBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    if (m_Leaving) return;
    // Set before any of the work below, so a second tap cannot send the message or create a game
    // scene again.
    m_Leaving = true;
    PlaySound(SoundId::Button);

    // Frame names are shared by the languages' atlases, and a name already in the cache keeps
    // its frame: every language's frames go before the chosen ones come in.
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    for (const auto& atlases : kLanguageAtlases)
        for (const char* atlas : atlases) cache.removeSpriteFramesFromFile(atlas);
    // One number serves as both atlas row and message text: English is 2, which loads the third
    // row and sends "2". The range check keeps an unknown value from indexing past the table.
    int chosen = static_cast<int>(m_languageLayer->getChooseLangeage());
    if (chosen >= 0 && chosen < static_cast<int>(kLanguageAtlases.size()))
        for (const char* atlas : kLanguageAtlases[chosen]) cache.addSpriteFramesWithFile(atlas);

    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_ChooseLanguage, std::to_string(chosen));
    // The game scene is created only after the atlas swap, so any frame it takes from the cache by
    // a shared name is already the chosen language's.
    if (GameScene* game = GameScene::create()) engine::Director::getInstance()->replaceScene(game);
    else engine::log("ChgLanguageScene: the game scene could not be made");
}

void ChgLanguageScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void ChgLanguageScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}
