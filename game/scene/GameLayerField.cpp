// GameLayer: seeding, feeding and selling — the seed button with its rescue of strayed aliens,
// the food list and dropping food, sell mode and the sale of one alien with its animations.
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/data/GameRandom.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/field/Food.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/scene/GameLayer.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

namespace {

// SellAlien compares the count with equality, so the thirtieth sale of a sell mode reports the
// achievement and the thirty-first does not repeat it.
constexpr int kSalesForAchievement = 30;

engine::Vec2 VisibleCentre() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return {visible.width / 2.0f, visible.height / 2.0f};
}

// A sprite of the atlas frame, or an empty one (with the cache's log line) so that the
// animation it carries, and the credit at its end, still run.
engine::Sprite* SpriteOrEmpty(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

// Returns the base Node so that a missing font still leaves something to run actions on. SellAlien
// depends on this, because its experience label carries the call that credits the sale.
engine::Node* LabelOrEmpty(const std::string& font, const std::string& text) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    if (label != nullptr) return label;
    engine::log("GameLayer: reward label font %s could not be loaded", font.c_str());
    return engine::Node::create();
}

void SetButtonFrames(engine::ui::Button* button, const char* frame) { button->loadTextures(frame, frame, frame); }

}  // namespace

// --- seeding ------------------------------------------------------------------------------------

void GameLayer::OnSeedBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    // The list is copied, so the loop below does not depend on the manager's own vector staying
    // unchanged while bodies are removed and rebuilt.
    const std::vector<Alien*> aliens = alienMgr->getAlienVec();
    // An empty field is the one case in which the button adds an alien. With aliens present it
    // only brings back those that strayed and shows the refusal message.
    if (aliens.empty()) {
        AddAlien(TheFieldAlienData(), DataDefine::GetInstance()->GetAlienData(eAlienType_0), VisibleCentre(),
                 engine::Vec2(400.0f, 0.0f));
        AndroidEventMgr::GetInstance()->NotifyUnlockAchievement(AchievementIds::Seeding, false, 1);
        return;
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (Alien* alien : aliens) {
        engine::Sprite* sprite = alien->getsprite();
        const engine::Vec2 pos = sprite->getPosition();
        // The test uses the sprite's position, not its outline, and the limits themselves count as
        // inside: with a width of 640, an alien at x = 640 stays and one at 641 is moved.
        if (pos.x > width || pos.x < 0.0f || pos.y > TopPos.y || pos.y < BottomPos.y) {
            // The body is taken off before the jump and set again at the new place. The mass is
            // refreshed last, so that it applies to the body just set and not to the one removed.
            alien->RemovePhysicsBody();
            sprite->setPosition(VisibleCentre());
            alien->ReSetPhysicsBody();
            alien->RefreshMass();
        }
    }
    ShowMsg(MsgType_CannotSeed);
}

void GameLayer::OnSeedPromptCloseBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    if (SeedPromptNode->isVisible()) HideMsg();
}

// --- food ---------------------------------------------------------------------------------------

void GameLayer::OnFoodMainBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    // A second tap while the list is open returns here, after the sound, so the opening animation
    // does not start again.
    if (FoodChooseNode->isVisible()) return;
    FoodChooseNode->setVisible(true);
    FoodChooseTimeline->gotoFrameAndPlay(0, false);
}

void GameLayer::OnFoodListCloseBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    if (FoodChooseNode->isVisible()) FoodChooseNode->setVisible(false);
}

void GameLayer::OnFoodBtnClick(engine::Ref* sender) {
    PlaySound(SoundId::Button);
    UserDataMgr* user = UserDataMgr::GetInstance();
    // Food ids run from 1 to 5 while the button array starts at 0, so the button at index 2 drops
    // food 3. A sender that matches no button changes nothing.
    for (int i = 1; i <= 5; ++i) {
        if (sender != FoodItemBtn[static_cast<std::size_t>(i - 1)]) continue;
        if (user->GetFoodNum(i) <= 0) return;
        // The unit is taken before the food exists, so the failure path below must add it back.
        user->AddFoodNum(i, -1);
        const FoodData* foodData = DataDefine::GetInstance()->GetFoodData(i);
        Food* food = foodData != nullptr ? Food::create(foodData) : nullptr;
        if (food == nullptr) {
            // The unit is given back: nothing fell onto the field.
            engine::log("GameLayer: food %d could not be created from its picture", i);
            user->AddFoodNum(i, 1);
            RefreshUi();
            return;
        }
        const int width = static_cast<int>(engine::Director::getInstance()->getVisibleSize().width);
        // The remainder keeps x below the screen width: with a width of 640, a draw of 1000 gives
        // 360.
        const long x = GameRandom::draw() % width;
        // The food starts 1.2 of its own heights below the top limit, cut to a whole number: with
        // TopPos.y at 900 and a height of 50, y is 840.
        const int y = static_cast<int>(TopPos.y - 1.2 * food->getContentSize().height);
        food->setPosition(static_cast<float>(x), static_cast<float>(y));
        alienMgr->addChild(food);
        RefreshUi();
        return;
    }
}

// --- sell mode ----------------------------------------------------------------------------------

void GameLayer::setSellState(bool sellState) {
    // Asking for the current state does nothing, so the sale count restarts only on a real entry
    // and the save is requested only on a real exit.
    if (sellState == SellState) return;
    SellState = sellState;
    if (SellState) {
        SetButtonFrames(SellBtn, "Cancel.png");
        FoodBtn->setEnabled(false);
        EnergyMainBtn->setEnabled(false);
        SellBackground->setVisible(true);
        SellCount = 0;
        return;
    }
    SetButtonFrames(SellBtn, "button_06.png");
    FoodBtn->setEnabled(true);
    EnergyMainBtn->setEnabled(true);
    SellBackground->setVisible(false);
    // GameScene listens for this event and writes the field and the user data.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
}

void GameLayer::OnSellBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    setSellState(!SellState);
    // The state has already been toggled, so a false SellState means that sell mode was just left.
    // Entering it does not ask for an advertisement.
    if (!SellState && AndroidEventMgr::GetInstance()->CheckInsertAD()) {
        // This stops the director directly, without raising the pause count that GameScene keeps.
        engine::Director::getInstance()->pause();
        AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_InsertAD, "");
    }
}

// Books one sale. The atlas count and achievements change at once, while coins and experience wait
// in PendingSales until the reward label has finished. The alien itself is not touched here; only
// its data, level and position are used.
void GameLayer::SellAlien(const AlienData* alienData, int alienLv, const engine::Vec2& position) {
    PlaySound(SoundId::Sell);
    UserDataMgr* user = UserDataMgr::GetInstance();
    AndroidEventMgr* host = AndroidEventMgr::GetInstance();
    const eAlienType type = alienData->AlienType;
    // Possession is tested before the atlas count is raised, so that this very sale cannot hide
    // that the type is new.
    if (!user->PossessAlien(type)) {
        user->AddAlienAtlasNum(type, 1);
        // The event carries a plain non-const pointer, hence the cast. GameScene::OnGetNewAlien
        // reads it back as const.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            CustomEvents::GetNewAlien, const_cast<AlienData*>(alienData));
        if (!alienData->AchievementID.empty()) host->NotifyUnlockAchievement(alienData->AchievementID, false, 1);
        AtlasNewIcon->setVisible(true);
    } else {
        user->AddAlienAtlasNum(type, 1);
    }
    host->NotifyUnlockAchievement(AchievementIds::Click, false, 1);
    ++SellCount;
    if (SellCount == kSalesForAchievement)
        host->NotifyUnlockAchievement(AchievementIds::ThirtySalesInOneSellMode, false, 1);

    DataDefine* data = DataDefine::GetInstance();
    const int reward = alienData->SellValue * data->GetExpRate(alienLv);
    // A dead alien pays 1 coin and no experience whatever its level. Any other pays the same
    // amount of both: a SellValue of 20 at a rate of 3 gives 60 coins and 60 experience.
    const bool dead = type == eAlienType_Dead;
    const int coins = dead ? 1 : reward;
    const int exp = dead ? 0 : reward;

    const engine::Vec2 box = LevelBarBox->getPosition();
    const float boxHeight = LevelBarBox->getContentSize().height;
    // The point is level with the current fill of the bar, taking the box's position as its lower
    // edge: with box.y at 100, a height of 200 and 40 percent, y is 180.
    const engine::Vec2 fill(box.x, static_cast<float>(box.y + LevelBar->getPercent() * 0.01 * boxHeight));
    const engine::Vec2 top(box.x, box.y + boxHeight);
    // The coin label's position is relative to its parent, so it is converted before it is used
    // for a child of this layer.
    const engine::Vec2 coinPoint = CoinLable->getParent()->convertToWorldSpace(CoinLable->getPosition()) +
                                   engine::Vec2(10.0f, -50.0f);
    const engine::Vec2 raised = position + engine::Vec2(0.0f, 100.0f);

    engine::Sprite* sign = SpriteOrEmpty("sell.png");
    sign->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    sign->setGlobalZOrder(2.0f);
    sign->setPosition(position);
    addChild(sign);
    // The sign opens after 0.5 + 0.2 + 0.35 = 1.05 seconds and holds for 0.5 seconds, just while
    // the picture below travels from the top of the bar to its fill. The callback may hold the
    // bare pointer because the sign itself runs the action.
    sign->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, raised), engine::FadeOut::create(0.2f), engine::Place::create(top),
        engine::FadeIn::create(0.35f), engine::CallFunc::create([sign] { sign->setSpriteFrame("sell_open.png"); }),
        engine::DelayTime::create(0.5f), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));

    // The sale is recorded before any animation starts, so CreditPendingSales can pay it early.
    // Its own number lets a callback that comes later find that it is gone.
    const unsigned saleNumber = NextSaleNumber++;
    PendingSales.emplace(saleNumber, PendingSale{coins, exp});

    // The values are captured by copy because this runs about 1.55 seconds later, after SellAlien
    // has returned. The amounts captured here are only for the label texts; the credit reads
    // PendingSales.
    auto showRewards = [this, fill, coinPoint, coins, exp, saleNumber] {
        engine::Node* expLabel = LabelOrEmpty("fonts/digital_01.fnt", std::string("+").append(NumberToStdString(exp)));
        expLabel->setScale(2.5f);
        expLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        expLabel->setGlobalZOrder(2.0f);
        expLabel->setPosition(fill);
        addChild(expLabel);
        // The credit follows 0.8 seconds of movement and fading, and comes before RemoveSelf so
        // that the label still exists when the callback runs.
        expLabel->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.5f, fill + engine::Vec2(0.0f, 10.0f)), engine::FadeOut::create(0.3f),
            engine::CallFunc::create([this, saleNumber] { CreditSale(saleNumber); }),
            engine::RemoveSelf::create()));

        engine::Node* coinLabel = LabelOrEmpty("fonts/digital_02.fnt", std::string("+").append(NumberToStdString(coins)));
        coinLabel->setScale(2.5f);
        coinLabel->setGlobalZOrder(2.0f);
        coinLabel->setPosition(coinPoint);
        addChild(coinLabel);
        // This label only displays the coins. They are credited together with the experience by
        // the other label, so a second credit call is not needed here.
        coinLabel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, coinPoint + engine::Vec2(0.0f, 10.0f)),
                                                      engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    };

    engine::Sprite* picture = SpriteOrEmpty(alienData->PicName);
    picture->setGlobalZOrder(1.0f);
    picture->setScale(data->GetLvScale(alienLv));
    picture->setPosition(position);
    addChild(picture);
    picture->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, raised), engine::FadeOut::create(0.2f), engine::Place::create(top),
        engine::FadeIn::create(0.35f), engine::MoveTo::create(0.5f, fill), engine::CallFunc::create(showRewards),
        engine::RemoveSelf::create()));
}

// Pays a recorded sale at most once, whether the call comes from the label's animation or from
// CreditPendingSales.
void GameLayer::CreditSale(unsigned saleNumber) {
    auto found = PendingSales.find(saleNumber);
    if (found == PendingSales.end()) return;  // already credited by CreditPendingSales
    // The entry is copied, as erasing it ends its life, and erased before paying, so that anything
    // reached from AddExp or AddCoin cannot pay the same sale again.
    const PendingSale sale = found->second;
    PendingSales.erase(found);
    UserDataMgr::GetInstance()->AddExp(sale.exp);
    UserDataMgr::GetInstance()->AddCoin(sale.coins);
    RefreshUi();
}

// The loop ends because each CreditSale call erases the entry it is given. GameScene calls this
// before saving on a host pause or exit, so sales still being animated are in the save.
void GameLayer::CreditPendingSales() {
    while (!PendingSales.empty()) CreditSale(PendingSales.begin()->first);
}
