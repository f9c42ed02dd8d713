/*
 * Sell mode is switched here, and each alien sold is turned into coins and experience. A touch is
 * hit-tested by the field, and a hit records the collection entry and achievements at once, while
 * the reward goes into a pending map under a fresh sale number. A chain of animations follows: the
 * picture flies to the level bar, its end shows the labels, and the end of the experience label
 * credits the sale. Crediting removes the map entry, so the animation and an early
 * CreditPendingSales can both try without paying twice.
 */
#include "game/scene/HudSelling.h"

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
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/scene/NewTypeMoment.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr int kSalesForAchievement = 30;
// Reward labels of sales shown at the same time stand one under the other, this far apart (a
// little more than their digits' height at their scale), so quick sales stay readable; the first
// stands at its point.
constexpr float kLabelStep = 76.0f;

// A sprite of the atlas frame, or an empty one (with the cache's log line) so that the
// animation it carries, and the credit at its end, still run.
engine::Sprite* SpriteOrEmpty(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

engine::Node* LabelOrEmpty(const std::string& font, const std::string& text) {
    engine::Label* label = engine::Label::createWithBMFont(font, text);
    if (label != nullptr) return label;
    engine::log("GameLayer: reward label font %s could not be loaded", font.c_str());
    return engine::Node::create();
}

// All three button states get the same frame, so the picture stays the same when the button is
// pressed or disabled.
void SetButtonFrames(engine::ui::Button* button, const char* frame) { button->loadTextures(frame, frame, frame); }

}  // namespace

HudSelling::HudSelling(SceneBinder& file, engine::Node* owner, HudWidgets hud, AlienMgr* field,
                       std::function<void()> refresh)
    : Owner(owner),
      Hud(hud),
      Field(field),
      Refresh(std::move(refresh)),
      SellBtn(file.BindClick(file.getRoot(), "SellBtn", this, &HudSelling::OnSellBtnClick)),
      SellBackground(file.Find<engine::ui::Button>("Background")) {
    SellBackground->setVisible(false);
}

void HudSelling::SellTouch(engine::Touch* touch, engine::Event* event) {
    // Stopped before the hit test, so a touch that misses every alien is swallowed too.
    event->stopPropagation();
    const AlienData* alienData = nullptr;
    int alienLv = 1;
    engine::Vec2 position;
    if (Field->SellClick(touch, alienData, alienLv, position)) SellAlien(alienData, alienLv, position);
}

void HudSelling::setSellState(bool sellState) {
    // Setting the current state again must do nothing, or it would reset the count or post another
    // save.
    if (sellState == SellState) return;
    SellState = sellState;
    if (SellState) {
        SetButtonFrames(SellBtn, "Cancel.png");
        Hud.FoodBtn->setEnabled(false);
        Hud.EnergyMainBtn->setEnabled(false);
        SellBackground->setVisible(true);
        SellCount = 0;
        return;
    }
    SetButtonFrames(SellBtn, "button_06.png");
    Hud.FoodBtn->setEnabled(true);
    Hud.EnergyMainBtn->setEnabled(true);
    SellBackground->setVisible(false);
    // Sales still in flight are not credited by this switch; they stay in the pending map until
    // their labels end or CreditPendingSales runs.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
}

void HudSelling::OnSellBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    setSellState(!SellState);
    // Tested after the toggle, so the ad can come only on leaving sell mode, and only through the
    // button, not through setSellState.
    if (!SellState && AndroidEventMgr::GetInstance()->CheckInsertAD()) {
        engine::Director::getInstance()->pause();
        AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_InsertAD, "");
    }
}

// The data pointer is dereferenced at once and must not be null.
void HudSelling::SellAlien(const AlienData* alienData, int alienLv, const engine::Vec2& position) {
    PlaySound(SoundId::Sell);
    UserDataMgr* user = UserDataMgr::GetInstance();
    AndroidEventMgr* host = AndroidEventMgr::GetInstance();
    const eAlienType type = alienData->AlienType;
    // Ownership is asked before the collection number is raised, because the answer decides
    // whether this is the type's first sale.
    if (!user->PossessAlien(type)) {
        user->AddAlienAtlasNum(type, 1);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::GetNewAlien,
                                                                                   const_cast<AlienData*>(alienData));
        if (!alienData->AchievementID.empty()) host->NotifyUnlockAchievement(alienData->AchievementID, false, 1);
        Hud.AtlasNewIcon->setVisible(true);
        if (NewTypeMoment* moment = NewTypeMoment::create(alienData, position)) Owner->addChild(moment);
    } else {
        user->AddAlienAtlasNum(type, 1);
    }
    host->NotifyUnlockAchievement(AchievementIds::Click, false, 1);
    ++SellCount;
    // Equality rather than "at least" reports this once per sell mode, on the 30th sale.
    if (SellCount == kSalesForAchievement)
        host->NotifyUnlockAchievement(AchievementIds::ThirtySalesInOneSellMode, false, 1);

    DataDefine* data = DataDefine::GetInstance();
    // Coins and experience share one figure: a sell value of 20 at a rate of 3 gives 60 of each.
    // The dead type ignores it and gives 1 coin and no experience.
    const int reward = alienData->SellValue * data->GetExpRate(alienLv);
    const bool dead = type == eAlienType_Dead;
    const int coins = dead ? 1 : reward;
    const int exp = dead ? 0 : reward;

    const engine::Vec2 box = Hud.LevelBarBox->getPosition();
    const float boxHeight = Hud.LevelBarBox->getContentSize().height;
    // The point is the bar's current level within its box: at 40 percent of a box 200 high it lies
    // 80 above the box's position. It is fixed at the moment of sale, even if the bar moves during
    // the flight.
    const engine::Vec2 fill(box.x, static_cast<float>(box.y + Hud.LevelBar->getPercent() * 0.01 * boxHeight));
    const engine::Vec2 top(box.x, box.y + boxHeight);
    // The label's position is relative to its own parent, so it is converted to world space before
    // being used for a child of the owner.
    const engine::Vec2 coinPoint =
        Hud.CoinLable->getParent()->convertToWorldSpace(Hud.CoinLable->getPosition()) + engine::Vec2(10.0f, -50.0f);
    const engine::Vec2 raised = position + engine::Vec2(0.0f, 100.0f);

    engine::Sprite* sign = SpriteOrEmpty("sell.png");
    sign->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    sign->setGlobalZOrder(2.0f);
    sign->setPosition(position);
    Owner->addChild(sign);
    // The sign opens after 1.05 seconds, just as the picture starts its drop from the same point,
    // and begins to fade at 1.55, when the picture lands.
    sign->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, raised), engine::FadeOut::create(0.2f), engine::Place::create(top),
        engine::FadeIn::create(0.35f), engine::CallFunc::create([sign] { sign->setSpriteFrame("sell_open.png"); }),
        engine::DelayTime::create(0.5f), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));

    // The sale is registered before its picture starts to move, so CreditPendingSales finds it at
    // any stage. SoldCoins rises now too, so subtracting the pending coins from it gives those
    // already credited.
    const unsigned saleNumber = NextSaleNumber++;
    PendingSales.emplace(saleNumber, PendingSale{coins, exp});
    SoldCoins += coins;

    // This runs about 1.55 seconds later, after the function has returned, so the values are
    // captured by copy. The captured object itself must outlive the actions on the owner.
    auto showRewards = [this, fill, coinPoint, coins, exp, saleNumber] {
        // The place is taken when the labels appear, not at the sale, so it counts only labels on
        // screen. Place 2 puts both labels 152 lower.
        const int slot = TakeLabelSlot();
        const engine::Vec2 below(0.0f, -kLabelStep * static_cast<float>(slot));
        const engine::Vec2 expPoint = fill + below;
        const engine::Vec2 coinAt = coinPoint + below;
        engine::Node* expLabel = LabelOrEmpty("fonts/digital_01.fnt", std::string("+").append(NumberToStdString(exp)));
        expLabel->setScale(2.5f);
        expLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        expLabel->setGlobalZOrder(2.0f);
        expLabel->setPosition(expPoint);
        Owner->addChild(expLabel);
        expLabel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, expPoint + engine::Vec2(0.0f, 10.0f)),
                                                     engine::FadeOut::create(0.3f),
                                                     engine::CallFunc::create([this, saleNumber, slot] {
                                                         // The place is released here rather than in
                                                         // CreditSale, which returns early for a sale already
                                                         // credited and would leave the place taken.
                                                         --LabelSlotUse[static_cast<std::size_t>(slot)];
                                                         CreditSale(saleNumber);
                                                     }),
                                                     engine::RemoveSelf::create()));

        engine::Node* coinLabel =
            LabelOrEmpty("fonts/digital_02.fnt", std::string("+").append(NumberToStdString(coins)));
        coinLabel->setScale(2.5f);
        coinLabel->setGlobalZOrder(2.0f);
        coinLabel->setPosition(coinAt);
        Owner->addChild(coinLabel);
        // This label moves and fades in the same 0.8 seconds as the other but credits nothing; a
        // second credit call is not needed.
        coinLabel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, coinAt + engine::Vec2(0.0f, 10.0f)),
                                                      engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    };

    engine::Sprite* picture = SpriteOrEmpty(alienData->PicName);
    picture->setGlobalZOrder(1.0f);
    picture->setScale(data->GetLvScale(alienLv));
    picture->setPosition(position);
    Owner->addChild(picture);
    picture->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, raised), engine::FadeOut::create(0.2f),
                                                engine::Place::create(top), engine::FadeIn::create(0.35f),
                                                engine::MoveTo::create(0.5f, fill),
                                                engine::CallFunc::create(showRewards), engine::RemoveSelf::create()));
}

// The strict comparison keeps the lowest place on a tie. Uses of 1, 0, 0, 0 give place 1; with all
// four at 1, place 0 is shared and rises to 2.
int HudSelling::TakeLabelSlot() {
    int best = 0;
    for (int slot = 1; slot < kLabelSlots; ++slot)
        if (LabelSlotUse[static_cast<std::size_t>(slot)] < LabelSlotUse[static_cast<std::size_t>(best)]) best = slot;
    ++LabelSlotUse[static_cast<std::size_t>(best)];
    return best;
}

void HudSelling::CreditSale(unsigned saleNumber) {
    auto found = PendingSales.find(saleNumber);
    if (found == PendingSales.end()) return;  // already credited by CreditPendingSales
    // Copied because erasing destroys the entry. It is erased before anything is paid, so a nested
    // call during the refresh cannot credit it again.
    const PendingSale sale = found->second;
    PendingSales.erase(found);
    UserDataMgr::GetInstance()->AddExp(sale.exp);
    UserDataMgr::GetInstance()->AddCoin(sale.coins);
    Refresh();
}

long long HudSelling::getPendingSaleCoins() const {
    long long coins = 0;
    for (const auto& [number, sale] : PendingSales) coins += sale.coins;
    return coins;
}

// The first entry is read afresh on each pass because CreditSale erases it, which also ends the
// loop. Labels still flying finish normally and find nothing left to credit.
void HudSelling::CreditPendingSales() {
    while (!PendingSales.empty()) CreditSale(PendingSales.begin()->first);
}
