// AlienAtlasUICell: one cell of a collection sheet: the alien type it shows and the cell's three
// nodes in the collection panel's tree (the tree keeps them alive; any of them may be null when
// the scene file lacks it). A cell that no collection entry fills has no type and stays hidden.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "game/data/DataTypes.h"

struct AlienAtlasUICell {
    bool HasType = false;
    eAlienType AlienType = eAlienType_0;
    engine::Node* BtnNode = nullptr;  // the cell's button and pictures; hidden without a type
    engine::Sprite* Pic = nullptr;    // the alien, black until the type is obtained
    engine::Sprite* Lable = nullptr;  // the name picture, "word_03.png" until obtained
};
