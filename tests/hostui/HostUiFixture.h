// HostUiFixture: the host's dialogs over the baked content (the shared atlases and one
// language's), served by in-memory records, with every message they deliver recorded and, with
// ORBLING_DUMP_FRAMES set to a directory, each `shot` written there as a 720 x 1280 PNG to look
// at (test helper).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/BakedAtlases.h"
#include "engine/render/TextureCache.h"
#include "hostui/HostButton.h"
#include "hostui/HostDialog.h"
#include "hostui/HostLabel.h"
#include "hostui/HostServices.h"
#include "hostui/HostUi.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenRenderer.h"

namespace testing_support {

// Stands in for the platform with plain members: a test sets the flags to provoke a failure and
// reads the records, the opened paths and the delivered messages afterwards. It belongs to the
// fixture rather than to the HostUi, so its content outlives any one UI.
class MemoryHostServices : public HostServices {
public:
    using Delivered = std::vector<std::pair<int, std::string>>;

    void deliver(int type, const std::string& text) override { delivered.emplace_back(type, text); }
    // The two results answer different questions. A name listed in `unreadable` gives readable =
    // false and no content, even when `records` holds some; a name that is merely absent gives
    // readable = true and no content. A caller can therefore tell a first run from a record it
    // must not replace.
    std::optional<std::string> readRecord(const std::string& name, bool& readable) override {
        readable = !unreadable.count(name);
        auto found = records.find(name);
        if (!readable || found == records.end()) return std::nullopt;
        return found->second;
    }
    // The attempt is counted before the failure check, so `writes` includes refused writes, and a
    // refused write leaves the earlier content as it was. `unreadable` is not consulted: a write
    // to such a name would succeed and show up in `records`, which lets a test prove that none was
    // tried.
    bool writeRecord(const std::string& name, const std::string& content) override {
        ++writes;
        if (failWrites) return false;
        records[name] = content;
        return true;
    }
    std::string screenshotPath() override { return "/data/screenshot.png"; }
    bool fileExists(const std::string& path) override { return path == screenshotPath() && screenshotExists; }
    bool canOpenFiles() override { return opener; }
    void openFile(const std::string& path) override { opened.push_back(path); }
    std::string playerName() override { return "ada"; }

    std::map<std::string, std::string> records;
    std::set<std::string> unreadable;
    bool failWrites = false;
    int writes = 0;
    bool screenshotExists = true;
    bool opener = true;
    std::vector<std::string> opened;
    Delivered delivered;
};

class HostUiFixture : public EngineFixture {
protected:
    // The tests show and type both Chinese and English, so the font has to cover both.
    static constexpr const char* kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    // The search paths are saved before the asset directory is added, so that TearDown puts back
    // the list without it.
    void SetUp() override {
        EngineFixture::SetUp();
        savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(std::string(ORBLING_ASSET_DIR) + "/");
        loadAtlases(2);
        freshUi();
    }
    // The UI goes first, while the caches its nodes draw from are still filled; clearing the pool
    // then drops autoreleased references before the frames, fonts and textures are removed.
    // Without this, one test's atlases would still be there for the next.
    void TearDown() override {
        ui_.reset();
        engine::AutoreleasePool::getInstance().clear();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
        EngineFixture::TearDown();
    }

    static void loadAtlases(int language) { loadBakedAtlases(language); }

    // A new host UI over the same records (as after a restart).
    void freshUi(int language = 2) {
        // Destroying the old UI first keeps two from existing over the same records; the
        // assignment below would otherwise build the new one before deleting the old.
        ui_.reset();
        ui_ = std::make_unique<HostUi>(services_, kFont);
        ui_->setLanguage(language);
    }

    HostDialog* top() const { return ui_->getTop(); }
    // Gives an empty string when nothing is open, so a test can compare kinds without checking for
    // null first.
    std::string topKind() const { return top() ? top()->getKind() : ""; }
    // Presses and releases at the centre of the button's box. A failed ASSERT leaves only this
    // helper, so the calling test records the failure and carries on with its next line.
    void tapButton(const std::string& caption) {
        ASSERT_NE(top(), nullptr);
        HostButton* button = top()->findButton(caption);
        ASSERT_NE(button, nullptr) << caption << " in " << topKind();
        const engine::Vec2 at(button->getBox().getMidX(), button->getBox().getMidY());
        ui_->touchBegan(at);
        ui_->touchEnded(at);
    }
    // Time moves in whole steps of 1/30 s, rounded up: pass(0.05f) makes two updates, about 0.067
    // s. Tests of a deadline therefore stop a little short of it and then go well past it.
    void pass(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 30) ui_->update(1.0f / 30);
    }
    // Every text under the top dialog, one a line.
    std::string topTexts() const {
        std::string texts;
        // A std::function, because the lambda has to call itself. A label's own text comes before
        // that of its children.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* label = dynamic_cast<HostLabel*>(node)) texts += label->getString() + "\n";
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        if (top()) walk(top());
        return texts;
    }

    // Does nothing unless the variable is set, so ordinary runs create no offscreen renderer. The
    // renderer is made at the first shot and reused for later ones in the same test; a repeated
    // name writes to the same path again.
    void shot(const std::string& name) {
        const char* dir = std::getenv("ORBLING_DUMP_FRAMES");
        if (!dir) return;
        if (!target_) target_ = std::make_unique<OffscreenRenderer>(720, 1280);
        engine::Renderer& renderer = target_->renderer();
        renderer.setViewport(engine::Rect(0, 0, 720, 1280), engine::Size(720, 1280));
        renderer.beginFrame();
        ui_->getRoot()->visit(&renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        renderer.endFrame();
        renderer.readPixels().savePNG(std::string(dir) + "/" + name + ".png");
    }

    // Declared before ui_, which is built over it, so that it is destroyed after it.
    MemoryHostServices services_;
    std::unique_ptr<HostUi> ui_;
    std::vector<std::string> savedPaths_;
    std::unique_ptr<OffscreenRenderer> target_;
};

}  // namespace testing_support
