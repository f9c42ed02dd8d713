// PurchaseLedger: the sandbox store's record of every coin pack bought, kept in the host record
// "purchases.json" as {"purchases":[{"order":..,"product":..,"item":..,"coins":..,"price":..,
// "time":..},..]}. Each purchase is written at once, as a whole (the record is replaced
// atomically), before the game is told of it, so a killed program never loses a paid pack from
// the ledger. A record that cannot be parsed is kept aside as "purchases.json.damaged" (with one
// log line) and the ledger starts empty; one that cannot be read is left alone and not written.
#pragma once

#include <ctime>
#include <string>
#include <vector>

class HostServices;

class PurchaseLedger {
public:
    static constexpr const char* kRecord = "purchases.json";

    struct Purchase {
        std::string order;
        std::string product;
        int item = 0;
        int coins = 0;
        double price = 0;
        std::time_t time = 0;
    };

    explicit PurchaseLedger(HostServices& services);

    // Appends and writes the ledger; false when it could not be written (the purchase is then
    // not made).
    bool record(Purchase purchase);
    const std::vector<Purchase>& getPurchases() const { return purchases_; }
    // A new order id, unique within this ledger.
    std::string nextOrderId() const;

private:
    void load();
    std::string serialise() const;

    HostServices& services_;
    std::vector<Purchase> purchases_;
    bool writable_ = true;
};
