/*
 * Keeps the list of purchases in memory and mirrors it to one JSON record through HostServices.
 * The constructor loads that record, and from then on each accepted purchase rewrites it in full
 * from the list. A flag set during loading decides whether later purchases are accepted at all, so
 * loading must come first.
 */
#include "hostui/PurchaseLedger.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "hostui/HostServices.h"

PurchaseLedger::PurchaseLedger(HostServices& services) : services_(services) { load(); }

void PurchaseLedger::load() {
    bool readable = true;
    std::optional<std::string> text = services_.readRecord(kRecord, readable);
    if (!readable) {
        engine::log("PurchaseLedger: %s cannot be read; it is kept and not written this run", kRecord);
        // From here record() refuses every purchase: writing this empty list would replace
        // purchases that could not be read.
        writable_ = false;
        return;
    }
    // No record yet, as opposed to an unreadable one: the ledger starts empty and stays writable.
    if (!text) return;
    rapidjson::Document document;
    document.Parse(text->c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("purchases") ||
        !document["purchases"].IsArray()) {
        engine::log("PurchaseLedger: %s is damaged; kept as %s.damaged, the ledger starts empty", kRecord, kRecord);
        // The copy is made now because the next successful record() replaces the original text.
        services_.writeRecord(std::string(kRecord) + ".damaged", *text);
        return;
    }
    for (const rapidjson::Value& entry : document["purchases"].GetArray()) {
        if (!entry.IsObject()) continue;
        // A missing or mistyped field keeps its default and the entry still counts: "coins":"500"
        // is a string, so coins stays 0.
        Purchase purchase;
        if (entry.HasMember("order") && entry["order"].IsString()) purchase.order = entry["order"].GetString();
        if (entry.HasMember("product") && entry["product"].IsString()) purchase.product = entry["product"].GetString();
        if (entry.HasMember("item") && entry["item"].IsInt()) purchase.item = entry["item"].GetInt();
        if (entry.HasMember("coins") && entry["coins"].IsInt()) purchase.coins = entry["coins"].GetInt();
        if (entry.HasMember("price") && entry["price"].IsNumber()) purchase.price = entry["price"].GetDouble();
        if (entry.HasMember("time") && entry["time"].IsInt64()) purchase.time = entry["time"].GetInt64();
        purchases_.push_back(std::move(purchase));
    }
}

std::string PurchaseLedger::serialise() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("purchases");
    writer.StartArray();
    for (const Purchase& purchase : purchases_) {
        writer.StartObject();
        writer.Key("order");
        writer.String(purchase.order.c_str());
        writer.Key("product");
        writer.String(purchase.product.c_str());
        writer.Key("item");
        writer.Int(purchase.item);
        writer.Key("coins");
        writer.Int(purchase.coins);
        writer.Key("price");
        writer.Double(purchase.price);
        writer.Key("time");
        writer.Int64(purchase.time);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

bool PurchaseLedger::record(Purchase purchase) {
    if (!writable_) return false;
    purchases_.push_back(std::move(purchase));
    // The new purchase must already be in the list, since serialise() writes the list as it
    // stands.
    if (services_.writeRecord(kRecord, serialise())) return true;
    engine::log("PurchaseLedger: %s cannot be written; the purchase is not made", kRecord);
    // Takes back the entry just appended, so memory again matches what was last stored.
    purchases_.pop_back();
    return false;
}

std::string PurchaseLedger::nextOrderId() const {
    // The suffix is the position the next purchase would take: with two held, the id ends in "-3".
    // Nothing is reserved until record() succeeds.
    return "sandbox-" + std::to_string(engine::Clock::now()) + "-" + std::to_string(purchases_.size() + 1);
}
