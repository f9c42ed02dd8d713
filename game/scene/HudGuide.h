// HudGuide: the main screen's two new-player guides. The first-run guide ("studio/NewHand1.csb"
// to "studio/NewHand4.csb") darkens the screen except for a window over the widget each step
// introduces and walks a new player through buying energy and seeding; the world-full screen
// ("studio/NewHand5.csb") shows once when the field fills up and leads into sell mode. Each is
// built only while its flag in the player state is unset, and each flag is saved when its guide
// is done. It owns the overlays' nodes and their confirm handlers.
#pragma once

#include <array>
#include <functional>

#include "game/ui/SceneBinder.h"

class AlienMgr;
class HudEnergy;
class HudSelling;
namespace engine {
class ClippingNode;
class Scale9Sprite;
}  // namespace engine

class HudGuide {
public:
    // The overlays are added to `owner`, which also runs the world-full check. The guide opens
    // `energy`'s list and starts its first period, seeds through `seed`, switches `selling` and
    // redraws the HUD's counts through `refresh`.
    HudGuide(engine::Node* owner, AlienMgr* field, HudEnergy& energy, HudSelling& selling, std::function<void()> seed,
             std::function<void()> refresh);

    // Builds the first-run guide and shows its step 1.
    void BuildNewPlayerGuide();
    // Builds the world-full screen, hidden, and starts its 5-second check.
    void BuildWorldFullGuide();

    void OnNewTech_1_Click(engine::Ref* sender);
    void OnNewTech_2_Click(engine::Ref* sender);
    void OnNewTech_3_Click(engine::Ref* sender);
    void OnNewTech_4_Click(engine::Ref* sender);
    void OnTechGetClick(engine::Ref* sender);
    void CheckWorldFullTimer(float dt);

    // Steps 1 to 4, and 5 for the world-full screen; null for a guide not built on this start.
    engine::Node* getNewHandNode(int step) const { return NewHandNode[static_cast<std::size_t>(step - 1)]; }
    engine::ui::Button* getConfirmBtn(int step) const { return ConfirmBtn[static_cast<std::size_t>(step - 1)]; }
    void setConfirmBtn(int step, engine::ui::Button* value) { ConfirmBtn[static_cast<std::size_t>(step - 1)] = value; }
    engine::ClippingNode* getGuideClipper() const { return GuideClipper; }
    engine::Scale9Sprite* getGuideStencil() const { return GuideStencil; }
    // Laid over the window: darkens its corners and softens its edge, so the cut through the
    // overlay reads as a soft, rounded spotlight on the button.
    engine::Scale9Sprite* getGuideSpot() const { return GuideSpot; }

private:
    // Moves the guide's window over `button`.
    void SetGuideWindow(engine::ui::Button* button);
    // Loads step `index`'s overlay under `parent` and binds its confirm button to `handler`.
    void LoadStep(std::size_t index, engine::Node* parent, void (HudGuide::*handler)(engine::Ref*));

    engine::Node* Owner;
    AlienMgr* Field;
    HudEnergy& Energy;
    HudSelling& Selling;
    std::function<void()> Seed;
    std::function<void()> Refresh;
    engine::ClippingNode* GuideClipper = nullptr;
    engine::Scale9Sprite* GuideStencil = nullptr;
    engine::Scale9Sprite* GuideSpot = nullptr;
    std::array<engine::Node*, 5> NewHandNode{};
    std::array<engine::Timeline*, 5> NewHandTimeline{};
    std::array<engine::ui::Button*, 5> ConfirmBtn{};
};
