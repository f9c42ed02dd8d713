/*
 * Answers the game's messages with dialogs and reports the player's choices back through
 * services_.deliver. A message enters at handleMessage, waits there while the dialog art is
 * loading, and then opens a dialog or changes a record. dialogs_ holds the open dialogs in order,
 * each also a child of root_: input goes to the last one, while update runs them all. A dialog is
 * opened, filled and then raised, in that order, because raise reaches only the nodes already
 * present. Buttons, cancel actions and tickers close their dialog first and deliver afterwards.
 */
#include "hostui/HostUi.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/host/AchievementIds.h"
#include "game/host/FromAndroidEvent.h"
#include "game/host/PaymentTable.h"
#include "game/host/ToAndroidEvent.h"
#include "game/scene/GameScene.h"
#include "hostui/AchievementCatalogue.h"
#include "hostui/HostButton.h"
#include "hostui/HostDialog.h"
#include "hostui/HostLabel.h"
#include "hostui/HostServices.h"
#include "hostui/HostTexts.h"

using engine::Size;
using engine::Vec2;

namespace {

const Size kWideButton(300, 92);
const Size kButton(240, 92);
constexpr int kAchievementsPerPage = 5;
// A picture of the atlas the dialogs are drawn from.
constexpr const char* kDialogArtFrame = "panel_medium.png";
constexpr int kGiftCodeCharacters = 12;
// Across the top of the screen, above the tallest dialog.
const Vec2 kPausedNoticeAt(360, 1218);
// A new achievement's banner, a little lower, for a few seconds.
const Vec2 kBannerAt(360, 1100);
constexpr float kBannerSeconds = 3.0f;

// The level-up tasks a phone host runs before it answers 18.
enum class LevelUpTask { Video, Share };
// Ties a reward message to the task that earns it. handleMessage uses the rows to recognise such a
// message, openLevelUpTask to pick the task.
struct LevelUpTaskRow {
    int id;
    LevelUpTask task;
};
// A level-up message without a row here would fall through to the switch in handleMessage, which
// only logs what it does not know.
constexpr LevelUpTaskRow kLevelUpTasks[] = {
    {ToAndroidEvent_LevelUpRewardType2, LevelUpTask::Video}, {ToAndroidEvent_LevelUpRewardType3, LevelUpTask::Share},
    {ToAndroidEvent_LevelUpRewardType4, LevelUpTask::Video}, {ToAndroidEvent_LevelUpRewardType5, LevelUpTask::Share},
    {ToAndroidEvent_LevelUpRewardType6, LevelUpTask::Video},
};

// Sets the order on the node and on every descendant it has now. A child added later keeps its own
// order, so this is called last.
void raise(engine::Node* node) {
    node->setGlobalZOrder(HostUi::kGlobalZOrder);
    for (engine::Node* child : node->getChildren()) raise(child);
}

// The pack's display name by its name key.
const char* packName(const HostTexts& texts, const std::string& key) {
    // Any key not listed, as when the request has no ItemName, gets the chest's name.
    if (key == "String_10") return texts.packSmall;
    if (key == "String_13") return texts.packMedium;
    if (key == "String_6") return texts.packLarge;
    return texts.packChest;
}

// Rounds to two decimals: 1.5 becomes "US$ 1.50".
std::string priceText(double price) { return formatText("US$ %.2f", price); }

}  // namespace

// The dialogs' actions use services long after construction, so it must outlive this object.
HostUi::HostUi(HostServices& services, std::string fontFile)
    : services_(services),
      fontFile_(std::move(fontFile)),
      root_(engine::Node::create()),
      ledger_(services),
      achievements_(services) {}

HostUi::~HostUi() = default;

void HostUi::setLanguage(int language) {
    // Normalised before it is stored, because language_ is used directly as an index into an
    // achievement's texts.
    language_ = HostTexts::normalise(language);
    // The pause notice is rebuilt in the new language when it shows next.
    if (pausedNotice_ && !pausedNotice_->isVisible()) {
        // Clearing the pointer is what makes setBackground build the notice again.
        root_->removeChild(pausedNotice_);
        pausedNotice_ = nullptr;
    }
}

// The dialog opened last, the one that takes the input.
HostDialog* HostUi::getTop() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }

HostDialog* HostUi::open(const std::string& kind, const std::string& title, float panelHeight) {
    HostDialog* dialog = HostDialog::create(kind, title, panelHeight, fontFile_);
    root_->addChild(dialog);
    // The dialog is now in two places, under root_ and in dialogs_; closeDialog takes it out of
    // both. The caller still has to fill it and raise it.
    dialogs_.push_back(dialog);
    return dialog;
}

void HostUi::closeDialog(HostDialog* dialog) {
    // The pointer is looked up before it is used, so closing a dialog a second time does nothing.
    auto found = std::find(dialogs_.begin(), dialogs_.end(), dialog);
    if (found == dialogs_.end()) return;
    dialogs_.erase(found);
    // Comes after the erase because it can release the last reference. A dialog whose own action
    // runs this is held by the reference taken in press, touchEnded or update.
    root_->removeChild(dialog);
}

void HostUi::close(const std::string& kind) {
    // Collected first, since closeDialog erases from dialogs_ and would break a loop running over
    // it.
    std::vector<HostDialog*> closing;
    for (HostDialog* dialog : dialogs_)
        if (dialog->getKind() == kind) closing.push_back(dialog);
    for (HostDialog* dialog : closing) closeDialog(dialog);
}

// A message with a single OK button. OK and cancel both just close it and deliver nothing, so it
// suits results that are already settled.
void HostUi::showNotice(const std::string& kind, const std::string& title, const std::string& body) {
    HostDialog* dialog = open(kind, title, 420);
    if (!dialog) return;
    dialog->addText(body, Vec2(0, 40), 30);
    const HostTexts& texts = HostTexts::forLanguage(language_);
    dialog->addButton(texts.ok, HostButton::kOrange, Vec2(0, -120), kButton, [this, dialog] { closeDialog(dialog); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

// --- messages ---------------------------------------------------------------------------------

bool HostUi::waitForArt(std::function<void()> later) {
    // Waits only while the frame is missing and textures are still loading. If loading has ended
    // without the frame, the answer is false and the dialog opens without its art.
    const bool loading = engine::SpriteFrameCache::getInstance().findSpriteFrame(kDialogArtFrame) == nullptr &&
                         engine::TextureCache::getInstance().isLoading();
    // The caller must return at once when this gives true, because update will run the whole call
    // again from later.
    if (loading) waitingForArt_.push_back(std::move(later));
    return loading;
}

void HostUi::handleMessage(int id, const std::string& text) {
    // The lambda holds its own copy of text, since the caller's string may be gone by the time it
    // runs. Held messages run in the order they came.
    if (waitForArt([this, id, text] { handleMessage(id, text); })) return;
    const HostTexts& texts = HostTexts::forLanguage(language_);
    for (const LevelUpTaskRow& row : kLevelUpTasks)
        if (row.id == id) return openLevelUpTask(id);
    switch (id) {
        case ToAndroidEvent_Pay: openStore(text); break;
        case ToAndroidEvent_BackKey: openLeaveConfirmation(); break;
        case ToAndroidEvent_SignIn: openSignIn(); break;
        case ToAndroidEvent_SignOut: signOut(); break;
        case ToAndroidEvent_ShowAchievements: openAchievements(0); break;
        case ToAndroidEvent_ShowLeaderboards: openLeaderboard(); break;
        // The same dialog as SignIn, with a line above the question saying why it appears.
        case ToAndroidEvent_NeedSignIn: openSignIn(texts.signInFirst); break;
        case ToAndroidEvent_UnlockAchievement: recordAchievement(text); break;
        case ToAndroidEvent_SubmitScore: recordScore(text); break;
        case ToAndroidEvent_InsertAD:
            openTimedAdvertisement("advertisement", texts.advertisementTitle, texts.advertisementNote,
                                   texts.advertisementCountdown, kAdvertisementSeconds, FromAndroidEvent_ResumeGame);
            break;
        // Text that is not a number reads as 0, which is Traditional Chinese; "7" is normalised to
        // English.
        case ToAndroidEvent_ChooseLanguage: setLanguage(std::atoi(text.c_str())); break;
        case ToAndroidEvent_RestorePurchases:
            showNotice("restore", texts.restoreTitle,
                       std::string(texts.restoreNothing) + "\n" +
                           formatText(texts.restoreHistory, static_cast<int>(ledger_.getPurchases().size())));
            break;
        case ToAndroidEvent_Share: openShare(); break;
        case ToAndroidEvent_MoreGames: showNotice("moregames", texts.moreGamesTitle, texts.moreGamesNote); break;
        case ToAndroidEvent_OpenGiftCode: openGiftEntry(); break;
        case ToAndroidEvent_GiftCodeAccepted: showGiftAnswer(true); break;
        case ToAndroidEvent_GiftCodeRefused: showGiftAnswer(false); break;
        // An unknown message is logged and gets no answer.
        default: engine::logInfo("HostUi: message %d \"%s\"", id, text.c_str()); break;
    }
}

void HostUi::start() {
    // A player already signed in is reported to the game without being asked again.
    if (achievements_.isSignedIn()) services_.deliver(FromAndroidEvent_SignedIn, "");
}

// --- leave, advertisements, level-up tasks ------------------------------------------------------

void HostUi::openLeaveConfirmation() {
    // Checked here as well because this can be called without going through handleMessage.
    if (waitForArt([this] { openLeaveConfirmation(); })) return;
    // A second back key while the question is on top does not stack another one.
    if (HostDialog* top = getTop(); top && top->getKind() == "leave") return;
    const HostTexts& texts = HostTexts::forLanguage(language_);
    HostDialog* dialog = open("leave", texts.leaveQuestion, 360);
    if (!dialog) return;
    // Yes has the focus, so Enter leaves as the back key's confirmation always did.
    dialog->addButton(texts.yes, HostButton::kRed, Vec2(140, -30), kButton, [this, dialog] {
        // Closed before the message goes out, so whatever the message leads to finds this dialog
        // gone.
        closeDialog(dialog);
        services_.deliver(FromAndroidEvent_ExitGame, "");
    });
    dialog->addButton(texts.no, HostButton::kBlue, Vec2(-140, -30), kButton, [this, dialog] { closeDialog(dialog); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

void HostUi::showSaveUnreadable() {
    if (waitForArt([this] { showSaveUnreadable(); })) return;
    const HostTexts& texts = HostTexts::forLanguage(language_);
    showNotice("savenotice", texts.saveNoticeTitle, texts.saveUnreadable);
}

// Shows a countdown that offers no button and delivers answer once the time has run out.
void HostUi::openTimedAdvertisement(const std::string& kind, const std::string& title, const std::string& note,
                                    const char* countdown, float seconds, int answer) {
    HostDialog* dialog = open(kind, title, 760);
    if (!dialog) {
        // Without a dialog no ticker would ever run, so the answer is sent now and the game is not
        // left waiting.
        services_.deliver(answer, "");
        return;
    }
    dialog->addPicture("loading_logo.png", Vec2(0, 130), 0.8f);
    // Gives Character_02, Character_09 and Character_16 at x -150, 0 and 150; a missing picture is
    // skipped.
    for (int i = 0; i < 3; ++i)
        dialog->addPicture(formatText("Character_%02d.png", 2 + 7 * i), Vec2(-150 + 150 * i, -60));
    dialog->addText(note, Vec2(0, -170), 28);
    HostLabel* clock = dialog->addText(" ", Vec2(0, -260), 34, engine::Color3B(52, 42, 104));
    // Shared, because show and the ticker each hold their own copy of what they capture. With a
    // plain float the ticker's countdown would never reach the text.
    auto left = std::make_shared<float>(seconds);
    // Rounds up, so 4.2 seconds show as 5 and the last part of a second as 1; max turns an
    // overshoot below zero into 0. clock is null when the label could not be made.
    auto show = [clock, countdown, left] {
        if (clock) clock->setString(formatText(countdown, static_cast<int>(std::ceil(std::max(*left, 0.0f)))));
    };
    // Fills the label at once instead of leaving it blank until the first update.
    show();
    // An advertisement cannot be skipped: Esc and the back key do nothing.
    dialog->setTicker([this, dialog, left, show, answer](float dt) {
        *left -= dt;
        show();
        if (*left > 0) return;
        // A closed dialog gets no further update, so the answer goes out once. update holds the
        // dialog while this lambda, which belongs to it, finishes.
        closeDialog(dialog);
        services_.deliver(answer, "");
    });
    raise(dialog);
}

void HostUi::openLevelUpTask(int id) {
    const HostTexts& texts = HostTexts::forLanguage(language_);
    // Only a start value: handleMessage calls this just for ids that have a row.
    LevelUpTask task = LevelUpTask::Video;
    for (const LevelUpTaskRow& row : kLevelUpTasks)
        if (row.id == id) task = row.task;
    if (task == LevelUpTask::Video) {
        // The reward is delivered when the countdown ends.
        openTimedAdvertisement("video", texts.videoTitle, texts.videoNote, texts.videoCountdown, kVideoSeconds,
                               FromAndroidEvent_LevelUpGiveReward);
        return;
    }
    // Here the reward depends on the button: Share delivers it, while cancel closes the dialog and
    // delivers nothing.
    HostDialog* dialog = open("sharetask", texts.shareTaskTitle, 460);
    if (!dialog) return;
    dialog->addText(texts.shareTaskNote, Vec2(0, 60), 30);
    dialog->addButton(texts.shareTaskButton, HostButton::kGreen, Vec2(140, -120), kButton, [this, dialog] {
        closeDialog(dialog);
        services_.deliver(FromAndroidEvent_LevelUpGiveReward, "");
    });
    dialog->addButton(texts.cancel, HostButton::kBlue, Vec2(-140, -120), kButton,
                      [this, dialog] { closeDialog(dialog); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

// --- store --------------------------------------------------------------------------------------

void HostUi::openStore(const std::string& request) {
    rapidjson::Document document;
    document.Parse(request.c_str());
    // The order of the tests matters: HasMember may be asked only of an object, and a member may
    // be read only once it is known to exist with the right type.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("ItemID") ||
        !document["ItemID"].IsInt() || !document.HasMember("PayID") || !document["PayID"].IsString()) {
        engine::log("HostUi: a purchase request without ItemID and PayID is refused: %s", request.c_str());
        // A refused request is still answered, as a purchase and a cancel are, so the game can end
        // its wait.
        services_.deliver(FromAndroidEvent_PayFailed, "");
        return;
    }
    const int item = document["ItemID"].GetInt();
    const std::string product = document["PayID"].GetString();
    // ItemName and Price are optional: without them the chest's name and a price of 0 are shown.
    const std::string nameKey =
        document.HasMember("ItemName") && document["ItemName"].IsString() ? document["ItemName"].GetString() : "";
    const double price =
        document.HasMember("Price") && document["Price"].IsNumber() ? document["Price"].GetDouble() : 0;
    // The coins are looked up by item, not taken from the request, and the same number is shown
    // and recorded.
    const int coins = PaymentTable::GetPackCoins(static_cast<PayDataItemID>(item));

    const HostTexts& texts = HostTexts::forLanguage(language_);
    const std::string name = packName(texts, nameKey);
    HostDialog* dialog = open("store", texts.storeTitle, 720);
    if (!dialog) {
        services_.deliver(FromAndroidEvent_PayCancel, "");
        return;
    }
    dialog->addText(texts.storeSandbox, Vec2(0, 270), 24, engine::Color3B(160, 110, 80));
    dialog->addText(name, Vec2(0, 210), 40);
    dialog->addPicture("coin.png", Vec2(-90, 120), 1.3f);
    dialog->addText(formatText(texts.storeCoins, coins), Vec2(40, 120), 40, engine::Color3B(201, 120, 12), 0);
    dialog->addText(formatText(texts.storePrice, priceText(price).c_str()), Vec2(0, 30), 34);

    // The way out shared by all the buttons and the cancel action: close first, then deliver. Each
    // action keeps its own copy of this lambda.
    auto answer = [this, dialog](int type, std::string text) {
        closeDialog(dialog);
        services_.deliver(type, text);
    };
    dialog->addButton(texts.storeBuy, HostButton::kGreen, Vec2(140, -90), kButton,
                      [this, answer, item, product, coins, price, name] {
                          PurchaseLedger::Purchase purchase;
                          // Taken when Buy is pressed, so a store that is opened and cancelled
                          // uses no order id.
                          purchase.order = ledger_.nextOrderId();
                          purchase.product = product;
                          purchase.item = item;
                          purchase.coins = coins;
                          purchase.price = price;
                          purchase.time = engine::Clock::now();
                          // Read again on the press, since the language may have changed while the
                          // store was open.
                          const HostTexts& texts = HostTexts::forLanguage(language_);
                          // Recorded before success is delivered, so the game is never told of a
                          // purchase the ledger could not keep. A failed write is answered as a
                          // failed payment.
                          if (!ledger_.record(purchase)) {
                              answer(FromAndroidEvent_PayFailed, "");
                              // Opened after answer has closed the store, so the result stands on
                              // top.
                              showNotice("storeresult", texts.storeTitle, texts.storeFailed);
                              return;
                          }
                          // The writer escapes the strings, so a quote in the product id cannot
                          // break the message. ItemID and PayID go back as they came, with the
                          // order id and time added.
                          rapidjson::StringBuffer buffer;
                          rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                          writer.StartObject();
                          writer.Key("ItemID");
                          writer.Int(item);
                          writer.Key("PayID");
                          writer.String(product.c_str());
                          writer.Key("OrderID");
                          writer.String(purchase.order.c_str());
                          writer.Key("PurchaseTime");
                          writer.Int64(purchase.time);
                          writer.EndObject();
                          answer(FromAndroidEvent_PaySuccess, buffer.GetString());
                          showNotice("storeresult", texts.storeTitle, formatText(texts.storeBought, name.c_str()));
                      });
    dialog->addButton(texts.cancel, HostButton::kBlue, Vec2(-140, -90), kButton,
                      [answer] { answer(FromAndroidEvent_PayCancel, ""); });
    // Takes the failure path without touching the ledger.
    dialog->addButton(texts.storeFail, HostButton::kRed, Vec2(0, -220), Size(420, 84), [this, answer] {
        answer(FromAndroidEvent_PayFailed, "");
        const HostTexts& texts = HostTexts::forLanguage(language_);
        showNotice("storeresult", texts.storeTitle, texts.storeFailed);
    });
    // Leaving with Esc or the back key counts as a cancelled payment, so the request gets its
    // answer this way too.
    dialog->setOnCancel([answer] { answer(FromAndroidEvent_PayCancel, ""); });
    raise(dialog);
}

// --- sign-in, achievements, leaderboard -----------------------------------------------------

void HostUi::openSignIn(const char* reason) {
    const HostTexts& texts = HostTexts::forLanguage(language_);
    // Already signed in: the game gets its answer again and no dialog opens.
    if (achievements_.isSignedIn()) {
        services_.deliver(FromAndroidEvent_SignedIn, "");
        return;
    }
    // Read once and captured below, so the name stored is the one the player saw in the question.
    const std::string player = services_.playerName();
    HostDialog* dialog = open("signin", texts.signInTitle, reason ? 580 : 460);
    if (!dialog) return;
    // The reason line needs a taller panel, 580 instead of 460, and the buttons move down with its
    // edge: 290 - 180 = 110 points above it, against 230 - 130 = 100.
    const float buttons = reason ? -180 : -130;
    dialog->addPicture("icon_star.png", Vec2(0, reason ? 205 : 110));
    if (reason) dialog->addText(reason, Vec2(0, 130), 26, engine::Color3B(160, 110, 80));
    dialog->addText(formatText(texts.signInQuestion, player.c_str()), Vec2(0, 10), 30);
    dialog->addButton(texts.signIn, HostButton::kGreen, Vec2(140, buttons), kButton, [this, dialog, player] {
        closeDialog(dialog);
        // Stored before the message goes out, so a request for achievements that follows finds the
        // player signed in.
        achievements_.setSignedIn(true, player);
        services_.deliver(FromAndroidEvent_SignedIn, "");
    });
    dialog->addButton(texts.cancel, HostButton::kBlue, Vec2(-140, buttons), kButton,
                      [this, dialog] { closeDialog(dialog); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

void HostUi::signOut() {
    // The state changes before the game hears of it, as in signing in.
    achievements_.setSignedIn(false, "");
    services_.deliver(FromAndroidEvent_SignedOut, "");
    const HostTexts& texts = HostTexts::forLanguage(language_);
    showNotice("signout", texts.signInTitle, texts.signedOut);
}

void HostUi::openAchievements(int page) {
    const HostTexts& texts = HostTexts::forLanguage(language_);
    // The page is not remembered: after signing in the player has to ask for the achievements
    // again.
    if (!achievements_.isSignedIn()) return openSignIn(texts.signInFirst);
    const std::vector<AchievementEntry> entries = AchievementCatalogue::entries();
    // Rounds up: 12 entries give (12 + 4) / 5 = 3 pages. An empty catalogue still has one page,
    // which keeps the clamp's range valid.
    const int pages = std::max(1, (static_cast<int>(entries.size()) + kAchievementsPerPage - 1) / kAchievementsPerPage);
    // Previous on the first page asks for -1 and gets 0 again; Next on the last page likewise
    // stays there.
    page = std::clamp(page, 0, pages - 1);
    // The new page replaces the old one instead of piling up. When Previous or Next led here, the
    // old dialog lives on until that button's action returns.
    close("achievements");
    HostDialog* dialog = open("achievements", texts.achievementsTitle, 1020);
    if (!dialog) return;
    for (int row = 0; row < kAchievementsPerPage; ++row) {
        // Page 2, row 3 is entry 13. The last page ends early when the entries run out.
        const int index = page * kAchievementsPerPage + row;
        if (index >= static_cast<int>(entries.size())) break;
        const AchievementEntry& entry = entries[static_cast<std::size_t>(index)];
        // Rows lie at 345, 195, 45, -105 and -255; plates 140 high leave gaps of 10 points.
        const float y = 345 - row * 150.0f;
        // Zero means not earned, and the row's colours, text and tick all follow from it.
        const std::time_t earned = achievements_.unlockedAt(entry.id);
        if (auto* plate = engine::Scale9Sprite::createWithSpriteFrameName("slot_row.png")) {
            plate->setContentSize(Size(560, 140));
            // Added straight to the dialog, so the centre must be added here; addText and
            // addPicture do that themselves.
            plate->setPosition(dialog->getCentre() + Vec2(0, y));
            if (!earned) plate->setColor(engine::Color3B(226, 222, 232));
            dialog->addChild(plate);
        }
        if (engine::Node* picture = dialog->addPicture(entry.picture, Vec2(-210, y), 0.55f); picture && !earned)
            picture->setColor(engine::Color3B(120, 120, 130));
        // A name drawn as a picture is preferred; otherwise the name in the current language
        // stands in the same place.
        if (!entry.namePicture.empty()) dialog->addPicture(entry.namePicture, Vec2(40, y + 36), 0.85f);
        else dialog->addText(entry.names[language_], Vec2(40, y + 36), 30, HostDialog::kTextColour, 0);
        dialog->addText(entry.howTo[language_], Vec2(40, y - 4), 22, HostDialog::kTextColour, 400);
        dialog->addText(earned ? formatText(texts.achievementUnlocked, date(earned).c_str()) : texts.achievementLocked,
                        Vec2(40, y - 38), 21, earned ? engine::Color3B(46, 150, 60) : engine::Color3B(120, 110, 125),
                        0);
        if (earned) dialog->addPicture("icon_tick.png", Vec2(240, y + 30), 0.7f);
    }
    // Pages count from 0 in the code and from 1 on screen.
    dialog->addText(formatText(texts.page, page + 1, pages), Vec2(0, -335), 26);
    // Added before Previous and Next, so Close has the focus whenever a page opens, including
    // after turning one.
    dialog->addButton(texts.close, HostButton::kOrange, Vec2(0, -400), Size(200, 84),
                      [this, dialog] { closeDialog(dialog); });
    dialog->addButton(texts.previous, HostButton::kBlue, Vec2(-200, -400), Size(170, 76),
                      [this, page] { openAchievements(page - 1); });
    dialog->addButton(texts.next, HostButton::kBlue, Vec2(200, -400), Size(170, 76),
                      [this, page] { openAchievements(page + 1); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

void HostUi::openLeaderboard() {
    const HostTexts& texts = HostTexts::forLanguage(language_);
    if (!achievements_.isSignedIn()) return openSignIn(texts.signInFirst);
    HostDialog* dialog = open("leaderboard", texts.leaderboardTitle, 560);
    if (!dialog) return;
    // Null when no score is stored. The pointer is used only while the dialog is built, not kept
    // in an action.
    const AchievementStore::Score* score = achievements_.getScore(AchievementIds::PlayerLevelLeaderboard);
    if (!score) {
        dialog->addText(texts.leaderboardEmpty, Vec2(0, 60), 30);
    } else {
        if (auto* plate = engine::Scale9Sprite::createWithSpriteFrameName("slot_row.png")) {
            plate->setContentSize(Size(560, 170));
            plate->setPosition(dialog->getCentre() + Vec2(0, 60));
            dialog->addChild(plate);
        }
        dialog->addPicture("icon_star.png", Vec2(-220, 60));
        // The board has a single row, the local player's, so the place is a fixed text.
        dialog->addText("1", Vec2(-220, 56), 34, engine::Color3B(255, 255, 255), 0);
        dialog->addText(achievements_.getPlayer(), Vec2(30, 110), 32, HostDialog::kTextColour, 0);
        dialog->addText(formatText(texts.leaderboardBest, score->best), Vec2(30, 60), 36, engine::Color3B(201, 120, 12),
                        0);
        dialog->addText(formatText(texts.leaderboardReached, date(score->time).c_str()), Vec2(30, 12), 24,
                        HostDialog::kTextColour, 0);
    }
    dialog->addButton(texts.close, HostButton::kOrange, Vec2(0, -170), kButton,
                      [this, dialog] { closeDialog(dialog); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

void HostUi::recordAchievement(const std::string& request) {
    rapidjson::Document document;
    document.Parse(request.c_str());
    // IsObject comes before HasMember, and the type test before the value is read.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("id") || !document["id"].IsString()) {
        engine::log("HostUi: an achievement report without an id is ignored: %s", request.c_str());
        return;
    }
    // A report that arrives while signed out is dropped, not kept for later.
    if (!achievements_.isSignedIn()) return;
    // The banner depends on what unlock returns, so a report it answers with false shows nothing.
    if (achievements_.unlock(document["id"].GetString())) showAchievementBanner(document["id"].GetString());
}

void HostUi::showAchievementBanner(const std::string& id) {
    const std::vector<AchievementEntry> entries = AchievementCatalogue::entries();
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const AchievementEntry& e) { return e.id == id; });
    // An id the catalogue does not list has no name or picture to show; the unlock itself has
    // already been made.
    if (entry == entries.end()) return;
    // One banner at a time: a new one takes the old one's place and starts the full time again.
    if (banner_) root_->removeChild(banner_);
    const HostTexts& texts = HostTexts::forLanguage(language_);
    banner_ = engine::Node::create();
    if (auto* plate = engine::Scale9Sprite::createWithSpriteFrameName("slot_row.png")) {
        plate->setContentSize(Size(600, 120));
        plate->setPosition(kBannerAt);
        banner_->addChild(plate);
    }
    if (auto* picture = engine::Sprite::createWithSpriteFrameName(entry->picture)) {
        picture->setPosition(kBannerAt + Vec2(-235, 0));
        picture->setScale(0.5f);
        banner_->addChild(picture);
    }
    // True when the text itself carries the name. Otherwise the text gets an empty name and moves
    // up 22 points, and the picture of the name goes 24 points below the middle.
    const bool named = entry->namePicture.empty();
    if (HostLabel* label =
            HostLabel::create(formatText(texts.achievementNew, named ? entry->names[language_].c_str() : ""), fontFile_,
                              28, HostDialog::kTextColour, std::nullopt, 440)) {
        label->setPosition(kBannerAt + Vec2(30, named ? 0 : 22));
        banner_->addChild(label);
    }
    if (!named) {
        if (auto* name = engine::Sprite::createWithSpriteFrameName(entry->namePicture)) {
            name->setPosition(kBannerAt + Vec2(30, -24));
            name->setScale(0.8f);
            banner_->addChild(name);
        }
    }
    root_->addChild(banner_);
    // Done once all the parts are in, or those added later would keep their own order.
    raise(banner_);
    // update counts this down and removes the banner when it reaches zero.
    bannerLeft_ = kBannerSeconds;
}

void HostUi::recordScore(const std::string& request) {
    rapidjson::Document document;
    document.Parse(request.c_str());
    // IsInt turns away 3.5 and numbers too large for an int, so GetInt below is valid.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("id") || !document["id"].IsString() ||
        !document.HasMember("score") || !document["score"].IsInt()) {
        engine::log("HostUi: a score without an id and a whole score is ignored: %s", request.c_str());
        return;
    }
    achievements_.submit(document["id"].GetString(), document["score"].GetInt());
}

std::string HostUi::date(std::time_t time) const {
    std::tm local{};
    // Converts to the device's time zone into a local struct, not the shared buffer that localtime
    // uses.
    localtime_r(&time, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return buffer;
}

// --- gift codes, share --------------------------------------------------------------------------

void HostUi::openGiftEntry() {
    const HostTexts& texts = HostTexts::forLanguage(language_);
    // Asking again starts with an empty field instead of stacking a second entry dialog.
    close("gift");
    HostDialog* dialog = open("gift", texts.giftTitle, 520);
    if (!dialog) return;
    dialog->addText(texts.giftPrompt, Vec2(0, 130), 30);
    dialog->addTextField(Vec2(0, 30), 420, kGiftCodeCharacters);
    dialog->addButton(texts.giftRedeem, HostButton::kGreen, Vec2(140, -130), kButton, [this, dialog] {
        // Copied before the close, because getFieldText returns a reference into the dialog.
        const std::string code = dialog->getFieldText();
        closeDialog(dialog);
        // Set before delivering, so an answer that comes back during the call is already expected.
        giftPending_ = true;
        services_.deliver(FromAndroidEvent_GiftCode, code);
    });
    dialog->addButton(texts.cancel, HostButton::kBlue, Vec2(-140, -130), kButton,
                      [this, dialog] { closeDialog(dialog); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

void HostUi::showGiftAnswer(bool accepted) {
    // Each code sent allows one answer to be shown; any other is logged and dropped.
    if (!giftPending_) {
        engine::log("HostUi: a gift-code answer arrived with no code asked for");
        return;
    }
    giftPending_ = false;
    const HostTexts& texts = HostTexts::forLanguage(language_);
    // The amount comes from the game's own constant, since the answer message carries none.
    showNotice("giftresult", texts.giftTitle,
               accepted ? formatText(texts.giftAccepted, GameScene::kGiftCodeCoins) : std::string(texts.giftRefused));
}

void HostUi::openShare() {
    const HostTexts& texts = HostTexts::forLanguage(language_);
    const std::string path = services_.screenshotPath();
    // Checked each time the dialog is asked for, so a missing picture gives a notice and not a
    // path to nothing.
    if (!services_.fileExists(path)) {
        showNotice("share", texts.shareTitle, texts.shareMissing);
        return;
    }
    HostDialog* dialog = open("share", texts.shareTitle, 520);
    if (!dialog) return;
    dialog->addText(texts.shareSaved, Vec2(0, 140), 30);
    dialog->addText(path, Vec2(0, 50), 24, HostDialog::kTextColour, HostDialog::kPanelWidth - 70);
    const bool canOpen = services_.canOpenFiles();
    // OK stands in the middle when it is the only button, and moves left to make room for the
    // second one.
    dialog->addButton(texts.ok, HostButton::kOrange, Vec2(canOpen ? -140 : 0, -140), kButton,
                      [this, dialog] { closeDialog(dialog); });
    // Opening the picture leaves the dialog up, so it can be opened again. path is captured by
    // value because the local is gone by then.
    if (canOpen)
        dialog->addButton(texts.shareOpen, HostButton::kGreen, Vec2(140, -140), kWideButton,
                          [this, path] { services_.openFile(path); });
    dialog->setOnCancel([this, dialog] { closeDialog(dialog); });
    raise(dialog);
}

// --- input and time ---------------------------------------------------------------------------

void HostUi::moveFocus(FocusDirection direction) {
    // Only the top dialog hears input. With none open nothing happens, and the same holds for the
    // functions below.
    if (HostDialog* top = getTop()) top->moveFocus(direction);
}
void HostUi::press() {
    if (HostDialog* top = getTop()) top->press();
}
void HostUi::cancel() {
    if (HostDialog* top = getTop()) top->cancel();
}
void HostUi::typeText(const std::string& utf8) {
    // A top dialog without a text field ignores this, even if one further down has a field.
    if (HostDialog* top = getTop()) top->typeText(utf8);
}
void HostUi::eraseText() {
    if (HostDialog* top = getTop()) top->eraseText();
}
void HostUi::touchBegan(const Vec2& at) {
    if (HostDialog* top = getTop()) top->touchBegan(at);
}
void HostUi::touchEnded(const Vec2& at) {
    // If another dialog opened since the touch began, it has no pressed button, so the release
    // does nothing there.
    if (HostDialog* top = getTop()) top->touchEnded(at);
}
void HostUi::touchCancelled() {
    if (HostDialog* top = getTop()) top->touchCancelled();
}

void HostUi::update(float dt) {
    if (!waitingForArt_.empty()) {
        // The list is emptied before the calls run: one that finds the art still loading puts
        // itself back, which would upset a loop over waitingForArt_ itself. Such a call is tried
        // again on the next update.
        std::vector<std::function<void()>> waiting;
        waiting.swap(waitingForArt_);
        for (const std::function<void()>& later : waiting) later();
    }
    // The time is taken off only while a banner exists, as the second half of the test is not
    // reached otherwise.
    if (banner_ && (bannerLeft_ -= dt) <= 0) {
        root_->removeChild(banner_);
        banner_ = nullptr;
    }
    // A ticker may close its dialog (and open others): walk a copy, each kept alive.
    std::vector<engine::RefPtr<HostDialog>> open(dialogs_.begin(), dialogs_.end());
    // Looks each dialog up again, so one closed by an earlier dialog's ticker in this round is
    // skipped. Dialogs opened during the round get their first update in the next one.
    for (const engine::RefPtr<HostDialog>& dialog : open)
        if (std::find(dialogs_.begin(), dialogs_.end(), dialog.get()) != dialogs_.end()) dialog->update(dt);
}

void HostUi::setBackground(bool background) {
    // Built the first time it is needed and then only shown and hidden, until setLanguage discards
    // it.
    if (background && !pausedNotice_) {
        const HostTexts& texts = HostTexts::forLanguage(language_);
        pausedNotice_ = engine::Node::create();
        if (auto* plate = engine::Scale9Sprite::createWithSpriteFrameName("hud_bar_plate.png")) {
            plate->setContentSize(Size(640, 100));
            plate->setPosition(kPausedNoticeAt);
            pausedNotice_->addChild(plate);
        }
        if (HostLabel* label = HostLabel::create(texts.pausedNotice, fontFile_, 36, engine::Color3B(255, 255, 255),
                                                 engine::Color3B(40, 20, 60))) {
            label->setPosition(kPausedNoticeAt);
            pausedNotice_->addChild(label);
        }
        root_->addChild(pausedNotice_);
        raise(pausedNotice_);
    }
    // Null here means the game has not gone to the background since the notice was last discarded,
    // so there is nothing to hide.
    if (pausedNotice_) pausedNotice_->setVisible(background);
}

bool HostUi::isPausedNoticeShown() const { return pausedNotice_ && pausedNotice_->isVisible(); }
