/*
 * Builds the store's price list from one fixed table and looks up what the current channel sells
 * for an item. init takes the channel from the host, then InitPayData pairs each row with each
 * channel name and hands the pairs to AddPayData, which files them by sn. GetPayData therefore
 * needs init first, while GetPackCoins reads the fixed table directly and depends on neither init
 * nor the channel.
 */
#include "game/host/PaymentTable.h"

#include "engine/base/Log.h"
#include "game/host/AndroidEventMgr.h"

namespace {

// sn becomes the key in m_PayDataMap, so it must differ from row to row: a second row with a used
// sn would have its offers refused as duplicates.
struct PackRow {
    int sn;
    PayDataItemID item;
    const char* productId;
    const char* name;
    double price;
    int coins;  // what a bought pack adds
};

// The packs, identical in every channel that sells them.
const PackRow kPacks[] = {
    {1, PayDataItemID_0, "com.fennwick.orbling.gem1", "String_10", 0.99, 100},
    {2, PayDataItemID_1, "com.fennwick.orbling.gem2", "String_13", 10.0, 210},
    {3, PayDataItemID_2, "com.fennwick.orbling.gem3", "String_6", 10.0, 550},
    {4, PayDataItemID_3, "com.fennwick.orbling.gem4", "String_5", 10.0, 1200},
    {5, PayDataItemID_4, "com.fennwick.orbling.gem5", "String_5", 10.0, 3000},
    {6, PayDataItemID_5, "com.fennwick.orbling.gem6", "String_5", 10.0, 10000},
};

const char* const kChannels[] = {"NoSDK", "GooglePlay"};

}  // namespace

bool PaymentTable::init() {
    m_CurrentChannel = "NoSDK";
    m_CurrentChannel = AndroidEventMgr::GetInstance()->GetChannelID();
    InitPayData();
    return true;
}

void PaymentTable::InitPayData() {
    for (const PackRow& pack : kPacks) {
        // The first channel creates the pack and the second only adds an offer to it, so six rows
        // give six packs with two offers each.
        for (const char* channel : kChannels) {
            AddPayData(pack.sn, {pack.item}, channel, pack.productId, pack.price, pack.name);
        }
    }
}

void PaymentTable::AddPayData(int sn, std::vector<PayDataItemID> items, const std::string& channel,
                              const std::string& productId, double price, const std::string& name) {
    PayInfo offer{channel, productId, price};
    auto found = m_PayDataMap.find(sn);
    if (found == m_PayDataMap.end()) {
        PayData pack{std::move(items), name, {}};
        pack.offers.emplace(channel, std::move(offer));
        m_PayDataMap.emplace(sn, std::move(pack));
        return;
    }
    if (!found->second.offers.emplace(channel, std::move(offer)).second) {
        engine::log("AddPayData failed ,sn = %d, channelNane = %s ", sn, channel.c_str());
    }
}

bool PaymentTable::GetPayData(PayDataItemID item, std::string& productId, float& price, std::string& name) const {
    for (const auto& [sn, pack] : m_PayDataMap) {
        name = pack.name;
        bool sells = false;
        for (PayDataItemID sold : pack.items) sells = sells || sold == item;
        if (!sells) continue;
        auto offer = pack.offers.find(m_CurrentChannel);
        // The first pack that sells the item decides. If it has no offer in the current channel,
        // the search ends with the log line and false, and productId and price stay untouched.
        if (offer == pack.offers.end()) break;
        productId = offer->second.productId;
        price = static_cast<float>(offer->second.price);
        return true;
    }
    engine::log("cant find PayInfo currntChannel = %s  ,  itemID = %d", m_CurrentChannel.c_str(),
                static_cast<int>(item));
    return false;
}

int PaymentTable::GetPackCoins(PayDataItemID item) {
    for (const PackRow& pack : kPacks)
        if (pack.item == item) return pack.coins;
    return 0;
}
