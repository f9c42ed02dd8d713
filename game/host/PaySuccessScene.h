// PaySuccessScene: what a scene implements to receive a successful purchase (the host's purchase
// JSON as text). The game scene implements it and registers with PaymentMgr.
#pragma once

#include <string>

class PaySuccessScene {
public:
    virtual void OnPaySuccess(std::string text) = 0;

protected:
    ~PaySuccessScene() = default;
};
