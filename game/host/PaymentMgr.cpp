/*
 * Sends purchase requests to the host and hands successful results to the registered scene. A
 * request looks up its offer, becomes JSON and leaves through AndroidEventMgr. The scene is a
 * borrowed pointer, so it must be replaced or cleared before that scene is destroyed.
 */
#include "game/host/PaymentMgr.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/PaymentTable.h"
#include "game/user/JsonNumber.h"

namespace {

const char* const kNoSceneLine =
    "PaymentMgr's _nowScene is Null,did u forget calling 'SetPayFinishScene' function in current 'Scene' ?";

}  // namespace

void PaymentMgr::internalPay(PayDataItemID item) {
    engine::logInfo("internalPay");
    // Tested before anything is sent, so no purchase starts while there is no scene to receive its
    // success.
    if (_nowScene == nullptr) {
        engine::log("%s", kNoSceneLine);
        return;
    }
    std::string productId;
    std::string name;
    float price = 0.0f;
    if (!PaymentTable::GetInstance()->GetPayData(item, productId, price, name)) return;
    StartPay(item, name, productId, price);
}

// Does not test the scene itself; internalPay does so before calling it.
void PaymentMgr::StartPay(int itemId, std::string name, const std::string& productId, float price) {
    engine::logInfo("StartPay");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("ItemID");
    writer.Int(itemId);
    writer.Key("ItemName");
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("PayID");
    writer.String(productId.c_str(), static_cast<rapidjson::SizeType>(productId.size()));
    writer.Key("Price");
    // Written as a plain double, a float price of 0.99 would come out as 0.9900000095367432.
    WriteShortNumber(writer, price);
    writer.EndObject();
    engine::logInfo("PayID = %s", productId.c_str());
    engine::logInfo("Price = %f", static_cast<double>(price));
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_Pay, buffer.GetString());
}

void PaymentMgr::PayFinish(std::string text) {
    if (_nowScene == nullptr) {
        engine::log("%s", kNoSceneLine);
        return;
    }
    _nowScene->OnPaySuccess(std::move(text));
}
