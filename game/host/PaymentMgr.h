// PaymentMgr: turns a tap on a crystal pack into a purchase request to the host (outgoing
// message 0 with the purchase JSON). It needs the scene that handles purchase results to be set
// first; without it, or without an offer in the current channel, nothing is sent.
#pragma once

#include <string>

#include "game/app/Singleton.h"
#include "game/data/DataTypes.h"
#include "game/host/PaySuccessScene.h"

class PaymentMgr final : public Singleton<PaymentMgr> {
    friend class Singleton<PaymentMgr>;

public:
    bool init() override { return true; }

    void SetPayFinishScene(PaySuccessScene* scene) { _nowScene = scene; }
    PaySuccessScene* getNowScene() const { return _nowScene; }

    void internalPay(PayDataItemID item);
    // Sends {"ItemID":..,"ItemName":..,"PayID":..,"Price":..}, the price written as "%g" does.
    void StartPay(int itemId, std::string name, const std::string& productId, float price);
    void PayFinish(std::string text);

private:
    PaymentMgr() = default;
    ~PaymentMgr() = default;

    PaySuccessScene* _nowScene = nullptr;  // not owned
};
