// The shop's planet and building slots as baked, in every interface language: on a locked slot
// the name picture, the price, the level caption with its number and the owned tag each keep
// their own place inside the slot button, whatever width the language's pictures have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/panels/ShopLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/BakedPanelFixture.h"

namespace {

using testing_support::BakedPanelFixture;

class ShopSlotLayoutTest : public BakedPanelFixture {
protected:
    // The baked scene file, not the panels' fixture one.
    void SetUp() override {
        BakedPanelFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({std::string(ORBLING_ASSET_DIR) + "/"});
    }

    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    }

    static std::string describe(const std::string& name, const engine::Rect& box) {
        return name + " [" + std::to_string(box.getMinX()) + ", " + std::to_string(box.getMaxX()) + "] x [" +
               std::to_string(box.getMinY()) + ", " + std::to_string(box.getMaxY()) + "]";
    }

    static bool apart(const engine::Rect& a, const engine::Rect& b) {
        return a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
               b.getMaxY() <= a.getMinY();
    }

    static bool inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }
};

TEST_F(ShopSlotLayoutTest, LockedSlotPiecesNeitherOverlapNorLeaveTheSlotInAnyLanguage) {
    // Level 1 leaves every slot but the first locked, with the level numbers of the real data.
    user_->setPlayerLv(1);
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        loadAtlases(language);
        ShopLayer* shop = ShopLayer::Create();
        ASSERT_NE(shop, nullptr);
        scene_->addChild(shop);
        for (const char* prefix : {"Planet", "Build"}) {
            for (int n = 1; n <= 9; ++n) {
                const std::string item = prefix + std::to_string(n);
                SCOPED_TRACE(item);
                engine::Node* slot = StudioUiExporter::GetNodeByName(shop, item + "BtnNode");
                ASSERT_NE(slot, nullptr);
                engine::Node* button = StudioUiExporter::GetNodeByName(slot, item + "Btn");
                ASSERT_NE(button, nullptr);
                std::vector<std::string> names = {
                    item + "Name", item + "GemPic", item + "GemLabel", "LockCaption", "LevelLabel" + std::to_string(n),
                    "Have"};
                std::vector<engine::Rect> boxes;
                for (const std::string& name : names) {
                    engine::Node* piece = StudioUiExporter::GetNodeByName(slot, name);
                    ASSERT_NE(piece, nullptr) << name;
                    boxes.push_back(worldBox(piece));
                    EXPECT_GT(boxes.back().size.width, 0) << name;
                    EXPECT_TRUE(inside(boxes.back(), worldBox(button))) << describe(name, boxes.back());
                }
                for (size_t a = 0; a < boxes.size(); ++a)
                    for (size_t b = a + 1; b < boxes.size(); ++b)
                        EXPECT_TRUE(apart(boxes[a], boxes[b]))
                            << describe(names[a], boxes[a]) << " overlaps " << describe(names[b], boxes[b]);
            }
        }
        shop->removeFromParent();
    }
}

}  // namespace
