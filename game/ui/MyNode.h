// MyNode: the parsed form of one node object of a JSON layout file (the fields every class
// reads), plus the animation lists that only a plain picture ("ImageView" without nine-slice)
// fills. The layout loader keeps one scratch record per class and reuses it for every node of
// that class, so a field that a node does not set keeps what the previous node of its class left.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

struct MyNode {
    virtual ~MyNode() = default;

    std::string name;
    std::string sprite;
    std::string classname;
    float posX = 0.0f;
    float posY = 0.0f;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    int tag = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;
    int isVisible = 1;
    float rotation = 0.0f;
    unsigned char opacity = 255;
    unsigned char colorR = 255;
    unsigned char colorG = 255;
    unsigned char colorB = 255;
    int isBlendFuncAdditive = 0;

    std::vector<engine::Vec2> aniPosList;  // path points
    std::vector<int> aniTranspList;        // opacity values
    std::vector<float> aniScaleList;       // scale factors
    float aniDelay = 0.0f;                 // seconds before the animations start
    float aniRotation = 0.0f;              // degrees turned every half second
};
