// NewTypeMoment: the short celebration shown where an alien of a type the player never had before
// was obtained: a ring bursting out, sparkles flying off, a "new alien" ribbon and the type's
// name popping in, and a chime. It is an ordinary node that plays by itself for kDuration
// seconds and then removes itself, so play goes on underneath; it takes no touches. Its place
// is kept far enough from the screen's edges for the ribbon to show whole.
#pragma once

#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "game/data/DataTypes.h"

class NewTypeMoment : public engine::Node {
public:
    static constexpr float kDuration = 1.8f;
    // The widest and tallest reach of the moment's pictures from its centre, in points.
    static constexpr float kHalfWidth = 170.0f;
    static constexpr float kHalfHeight = 150.0f;

    // The moment for `alienData`'s type near `where` (design points), or null without a type.
    static NewTypeMoment* create(const AlienData* alienData, const engine::Vec2& where);

    // Where a moment asked for at `where` is shown: moved inside the screen by its reach.
    static engine::Vec2 placeOnScreen(const engine::Vec2& where);

protected:
    friend class engine::Creator;
    NewTypeMoment() = default;
    using engine::Node::init;
    bool init(const AlienData* alienData, const engine::Vec2& where);
};
