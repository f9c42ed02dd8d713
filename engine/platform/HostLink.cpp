/*
 * Holds one process-wide slot for the current host link and answers with a do-nothing link while
 * the slot is null, so callers can use `current` without a null check.
 */
#include "engine/platform/HostLink.h"

namespace engine {

namespace {

// Stands in while no host is attached: the host has no methods at all.
class SilentHostLink final : public HostLink {
public:
    bool getActivityObj() override { return false; }
    bool sendMessageToJava(int, const std::string&) override { return false; }
    bool onEvent(const std::string&, int) override { return false; }
    bool onRecordEvent(const std::string&, int) override { return false; }
    bool onGuanKaEvent(const std::string&, const std::string&, const std::string&) override { return false; }
    std::optional<std::string> getMetaData(const std::string&) override { return std::nullopt; }
    std::optional<int> getCNSimServiceType() override { return std::nullopt; }
};

SilentHostLink& silentLink() {
    static SilentHostLink link;
    return link;
}

HostLink*& installedLink() {
    static HostLink* link = nullptr;
    return link;
}

}  // namespace

HostLink& HostLink::current() { return installedLink() ? *installedLink() : silentLink(); }

// The slot can also hold the silent link's own address, because `RecordingHostLink::Install` saves
// and restores `&current()`; calls then behave as they do for null.
void HostLink::setCurrent(HostLink* link) { installedLink() = link; }

}  // namespace engine
