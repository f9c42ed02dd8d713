// HostButton: one button of a host dialog, drawn with the game's baked button art (a blank
// candy pill stretched to the button's size) and a caption in the dialog's font with a soft
// shadow, as the game's own captions have. Focus shows as a golden glow behind the button and
// a slight growth; a pressed button sinks. It draws only: the dialog decides what touches and
// keys do. Its box is in the overlay's design points.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

class HostButton : public engine::Node {
public:
    // Baked blank buttons, by colour.
    static constexpr const char* kGreen = "host_button_green.png";
    static constexpr const char* kBlue = "host_button_blue.png";
    static constexpr const char* kRed = "host_button_red.png";
    static constexpr const char* kOrange = "host_button_orange.png";

    // `box` in design points. A missing frame or font leaves the button without that part.
    static HostButton* create(const std::string& caption, const std::string& frame, const engine::Rect& box,
                              const std::string& fontFile, std::function<void()> action);

    const engine::Rect& getBox() const { return box_; }
    const std::string& getCaption() const { return caption_; }
    void setFocused(bool focused);
    bool isFocused() const { return focused_; }
    void setPressed(bool pressed);
    // Runs the button's action.
    void activate() const;

private:
    bool initButton(const std::string& caption, const std::string& frame, const engine::Rect& box,
                    const std::string& fontFile, std::function<void()> action);
    void refreshLook();

    engine::Rect box_;
    std::string caption_;
    std::function<void()> action_;
    bool focused_ = false;
    bool pressed_ = false;
    engine::Node* face_ = nullptr;
    engine::Node* glow_ = nullptr;
};
