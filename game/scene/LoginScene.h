// LoginScene: the first scene the game runs. It holds the loading layer and, when the layer posts
// "PreLoadFinish", removes every listener of the event dispatcher and replaces itself with the
// game scene. The back key does nothing while loading.
#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"

namespace engine {
class Event;
class EventCustom;
}  // namespace engine

class LoginLayer;

class LoginScene : public engine::Scene {
public:
    static LoginScene* create();
    ~LoginScene() override;
    bool init() override;

    void OnPreLoadFinish(engine::EventCustom* event);
    void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    LoginLayer* getloginLayer() const { return m_LoginLayer; }
    void setloginLayer(LoginLayer* layer) { m_LoginLayer = layer; }

private:
    friend class engine::Creator;
    LoginScene() = default;

    LoginLayer* m_LoginLayer = nullptr;
};
