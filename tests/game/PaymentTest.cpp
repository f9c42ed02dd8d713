/*
 * Follows a purchase from PaymentMgr::internalPay, through the pack and channel offer held by
 * PaymentTable, to the JSON message sent to the host, and the result back through PayFinish to the
 * registered scene. Both classes are singletons, so a test that changes the channel destroys the
 * table and sets the host's metadata before asking for the table again. A refused purchase shows
 * up as a log line and no message.
 */
#include <gtest/gtest.h>

#include "game/host/PaymentMgr.h"
#include "game/host/PaymentTable.h"
#include "tests/support/PlayerStateFixture.h"

namespace {

using Message = engine::RecordingHostLink::Message;

// Keeps the delivered texts in order, so a test can check both their content and how many arrived.
struct RecordingScene final : PaySuccessScene {
    std::vector<std::string> texts;
    void OnPaySuccess(std::string text) override { texts.push_back(std::move(text)); }
};

class PaymentTest : public testing_support::PlayerStateFixture {
protected:
    void startWithChannel(const char* channel) {
        host_.setMetaData("ChannelID", channel);
        // Creates the table now, after the channel is set. Whatever its construction sends or logs
        // is then removed by the two clears below, leaving the test with its own traffic.
        PaymentTable::GetInstance();
        PaymentMgr::GetInstance()->SetPayFinishScene(&scene_);
        host_.clear();
        log_.clear();
    }
    // PaymentMgr is given this object's address, so it is a fixture member that lasts through the
    // test body.
    RecordingScene scene_;
};

TEST_F(PaymentTest, EveryPackSendsItsPurchaseJson) {
    for (const char* channel : {"GooglePlay", "NoSDK"}) {
        // Without this the second round would still get the table created for GooglePlay.
        PaymentTable::DestroyInstance();
        startWithChannel(channel);
        EXPECT_EQ(PaymentTable::GetInstance()->getCurrentChannel(), channel);
        for (int item = PayDataItemID_0; item <= PayDataItemID_5; ++item)
            PaymentMgr::GetInstance()->internalPay(static_cast<PayDataItemID>(item));
        // Both channels must send the same six messages in item order. The JSON writes whole
        // prices without decimals, as in 10, while the log line checked below prints 10.000000.
        std::vector<Message> expected = {
            {0, R"({"ItemID":0,"ItemName":"String_10","PayID":"com.fennwick.orbling.gem1","Price":0.99})"},
            {0, R"({"ItemID":1,"ItemName":"String_13","PayID":"com.fennwick.orbling.gem2","Price":10})"},
            {0, R"({"ItemID":2,"ItemName":"String_6","PayID":"com.fennwick.orbling.gem3","Price":10})"},
            {0, R"({"ItemID":3,"ItemName":"String_5","PayID":"com.fennwick.orbling.gem4","Price":10})"},
            {0, R"({"ItemID":4,"ItemName":"String_5","PayID":"com.fennwick.orbling.gem5","Price":10})"},
            {0, R"({"ItemID":5,"ItemName":"String_5","PayID":"com.fennwick.orbling.gem6","Price":10})"},
        };
        EXPECT_EQ(host_.messages(), expected) << channel;
    }
    EXPECT_TRUE(log_.contains("StartPay"));
    EXPECT_TRUE(log_.contains("PayID = com.fennwick.orbling.gem6"));
    EXPECT_TRUE(log_.contains("Price = 10.000000"));
}

TEST_F(PaymentTest, RefusedPurchasesSendNothing) {
    struct Case {
        const char* what;
        const char* channel;
        bool scene;
        int item;
        const char* line;
    };
    // The first three rows fail at the pack lookup, for lack of a channel or of a pack for the
    // item. The last has a valid pack and fails for lack of a scene.
    const Case cases[] = {
        {"no plug-in", "null", true, 0, "cant find PayInfo currntChannel = null  ,  itemID = 0"},
        {"unknown channel", "Elsewhere", true, 3, "cant find PayInfo currntChannel = Elsewhere  ,  itemID = 3"},
        {"no pack sells it", "GooglePlay", true, 6, "cant find PayInfo currntChannel = GooglePlay  ,  itemID = 6"},
        {"no scene", "GooglePlay", false, 0,
         "PaymentMgr's _nowScene is Null,did u forget calling 'SetPayFinishScene' function in current 'Scene' ?"},
    };
    for (const Case& c : cases) {
        PaymentTable::DestroyInstance();
        PaymentMgr::DestroyInstance();
        startWithChannel(c.channel);
        // startWithChannel registers a scene every time, so this case has to take it away
        // afterwards.
        if (!c.scene) PaymentMgr::GetInstance()->SetPayFinishScene(nullptr);
        PaymentMgr::GetInstance()->internalPay(static_cast<PayDataItemID>(c.item));
        EXPECT_TRUE(host_.messages().empty()) << c.what;
        // Comparing the whole log fixes the order: the entry line first, then a single reason.
        EXPECT_EQ(log_.lines(), (std::vector<std::string>{"internalPay", c.line})) << c.what;
    }
}

TEST_F(PaymentTest, MissingPlugInMeansChannelNull) {
    // Set before the table is first requested, so the channel lookup already meets the missing
    // method.
    host_.setMissing(engine::RecordingHostLink::Method::GetMetaData);
    EXPECT_EQ(PaymentTable::GetInstance()->getCurrentChannel(), "null");
}

TEST_F(PaymentTest, ASecondOfferForTheSameChannelIsRefused) {
    PaymentTable* table = PaymentTable::GetInstance();
    log_.clear();
    // Pack 1 already has a GooglePlay offer, so the call is refused with one log line and the
    // existing product stays.
    table->AddPayData(1, {PayDataItemID_5}, "GooglePlay", "other.product", 5.0, "String_X");
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"AddPayData failed ,sn = 1, channelNane = GooglePlay "});
    // A new channel is accepted, but it adds just its offer. The pack keeps item 0 and String_10
    // although item 5 and String_X are passed here.
    table->AddPayData(1, {PayDataItemID_5}, "Amazon", "amazon.gem1", 1.5, "String_X");
    const PayData& pack = table->getPayDataMap().at(1);
    EXPECT_EQ(pack.items, std::vector<PayDataItemID>{PayDataItemID_0});
    EXPECT_EQ(pack.name, "String_10");
    EXPECT_EQ(pack.offers.at("GooglePlay").productId, "com.fennwick.orbling.gem1");
    EXPECT_EQ(pack.offers.at("Amazon").productId, "amazon.gem1");
    EXPECT_EQ(log_.lines().size(), 1u);

    std::string productId;
    std::string name;
    float price = 0;
    // With two offers in the pack, the lookup must fill the outputs from the GooglePlay one,
    // giving 0.99 and not Amazon's 1.5.
    ASSERT_TRUE(table->GetPayData(PayDataItemID_0, productId, price, name));
    EXPECT_EQ(productId, "com.fennwick.orbling.gem1");
    EXPECT_FLOAT_EQ(price, 0.99f);
    EXPECT_EQ(name, "String_10");
}

TEST_F(PaymentTest, PayFinishReachesTheScene) {
    PaymentMgr* payment = PaymentMgr::GetInstance();
    log_.clear();
    // No scene has been set in this test yet, so the result is expected to end as one log line.
    payment->PayFinish("{}");
    EXPECT_EQ(log_.lines().size(), 1u);
    payment->SetPayFinishScene(&scene_);
    payment->PayFinish(R"({"ItemID":2})");
    // The text arrives unchanged, and the earlier "{}" is not delivered once a scene is
    // registered.
    EXPECT_EQ(scene_.texts, std::vector<std::string>{R"({"ItemID":2})"});
}

}  // namespace
