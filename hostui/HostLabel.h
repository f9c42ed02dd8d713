// HostLabel: a line (or, given a width, a wrapped block) of dialog text in the host's TrueType
// font, centred on its position, with an optional shadow two points below it so light text
// stays readable on the game's candy colours. Null from create when the font cannot be loaded.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class HostLabel : public engine::Node {
public:
    static HostLabel* create(const std::string& text, const std::string& fontFile, float size,
                             const engine::Color3B& colour, std::optional<engine::Color3B> shadow = std::nullopt,
                             float wrapWidth = 0);

    void setString(const std::string& text);
    const std::string& getString() const;
    // The text's width in points, before the node's scale.
    float getTextWidth() const;

private:
    bool initLabel(const std::string& text, const std::string& fontFile, float size, const engine::Color3B& colour,
                   std::optional<engine::Color3B> shadow, float wrapWidth);

    engine::Label* text_ = nullptr;
    engine::Label* shadow_ = nullptr;
};
