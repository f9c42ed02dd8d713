// Food: one unit of food dropped on the field, a sprite showing the food's picture. Half a
// second after init it gets its body (a centred circle of half its picture's width, no bounce,
// no friction, the default mass) and starts to fall; until then it hangs still. An alien that
// touches it eats it (the contact handler removes it). The food record is not owned.
#pragma once

#include "engine/render/Sprite.h"
#include "game/data/DataTypes.h"

class Food : public engine::Sprite {
public:
    static constexpr int kCategoryBitmask = 6;
    static constexpr int kContactTestBitmask = 5;

    // The food's picture (the frame named by the record's PicName), initialised; null, after
    // the frame lookup's log line, when the picture is missing.
    static Food* create(const FoodData* foodData);

    ~Food() override;
    using engine::Sprite::init;
    // Stores the record and gives the food its body after 0.5 s.
    virtual bool init(const FoodData* foodData);
    virtual const FoodData* getfoodData() const;

protected:
    friend class engine::Creator;
    Food() = default;

private:
    void addBody();

    const FoodData* m_foodData = nullptr;
};
