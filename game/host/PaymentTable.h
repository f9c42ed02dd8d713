// PaymentTable: the crystal packs the store sells, each with its item ids, display-name key and,
// per sales channel, the store product id and price. The current channel comes from the host
// ("null" when the host cannot say, which then sells nothing). Filled once by init; never changes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/app/Singleton.h"
#include "game/data/DataTypes.h"

// One pack in one sales channel.
struct PayInfo {
    std::string channel;
    std::string productId;
    double price = 0.0;
};

// One purchasable pack.
struct PayData {
    std::vector<PayDataItemID> items;
    std::string name;                       // key of the pack's display name
    std::map<std::string, PayInfo> offers;  // channel -> the pack's product there
};

class PaymentTable final : public Singleton<PaymentTable> {
    friend class Singleton<PaymentTable>;

public:
    bool init() override;

    void InitPayData();
    // Adds a pack, or one more channel's offer to an existing pack (keeping its items and name).
    // A second offer for the same pack and channel is refused with a log line.
    void AddPayData(int sn, std::vector<PayDataItemID> items, const std::string& channel, const std::string& productId,
                    double price, const std::string& name);
    // The product id, price and name key of the pack selling `item` in the current channel.
    bool GetPayData(PayDataItemID item, std::string& productId, float& price, std::string& name) const;

    // Coins a bought pack selling `item` adds; 0 for an item no pack sells.
    static int GetPackCoins(PayDataItemID item);

    const std::string& getCurrentChannel() const { return m_CurrentChannel; }
    const std::map<int, PayData>& getPayDataMap() const { return m_PayDataMap; }

private:
    PaymentTable() = default;
    ~PaymentTable() = default;

    std::string m_CurrentChannel;
    std::map<int, PayData> m_PayDataMap;
};
