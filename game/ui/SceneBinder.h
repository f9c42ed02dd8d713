// SceneBinder: how every screen and panel of the game binds a scene file ("studio/*.csb"). It
// loads the node tree and its timeline, finds the nodes the screen needs by name and kind, and
// attaches the screen's click or touch handlers to buttons.
// Promises: every lookup gives a live node of the asked kind, so handlers never check for null.
// A file that cannot be loaded gives an empty root and an empty timeline (one log line); a node
// that is missing or of another kind gives a hidden stand-in of the asked kind (one log line per
// name, not per lookup, and none at all when the whole file was missing). Stand-ins hang under a
// hidden holder node in the file's tree, so they live as long as the tree and are never drawn or
// touched.
// Depends on: the engine's scene loader, StudioUiExporter::GetNodeByName (depth-first, first match).
#pragma once

#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

class SceneBinder {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    explicit SceneBinder(std::string file);

    const std::string& getFile() const { return file_; }
    engine::Node* getRoot() const { return root_.get(); }
    engine::Timeline* getTimeline() const { return timeline_.get(); }
    bool isLoaded() const { return loaded_; }

    // Adds the root to `parent` and returns it.
    engine::Node* addTo(engine::Node* parent);
    // Runs the timeline on the root (again, from its current frame, if it already ran).
    void runTimeline();

    // The first node named `name` in `within`'s subtree (the root's when not given), or the
    // stand-in described above.
    template <typename T = engine::Node>
    T* Find(engine::Node* within, const std::string& name) {
        if (auto* typed = dynamic_cast<T*>(Lookup(within, name))) return typed;
        T* standIn = T::create();
        KeepStandIn(standIn, name, Lookup(within, name) != nullptr);
        return standIn;
    }
    template <typename T = engine::Node>
    T* Find(const std::string& name) {
        return Find<T>(getRoot(), name);
    }

    // The button named `name`, with `handler` of `owner` called on each click (the HUD's kind).
    template <typename Owner>
    engine::ui::Button* BindClick(engine::Node* within, const std::string& name, Owner* owner,
                                  void (Owner::*handler)(engine::Ref*)) {
        engine::ui::Button* button = Find<engine::ui::Button>(within, name);
        OnClick(button, owner, handler);
        return button;
    }
    // The button named `name`, with `handler` of `owner` called on each touch event (the panels'
    // kind: began, moved, ended, cancelled).
    template <typename Owner>
    engine::ui::Button* BindTouch(engine::Node* within, const std::string& name, Owner* owner,
                                  void (Owner::*handler)(engine::Ref*, TouchEventType)) {
        engine::ui::Button* button = Find<engine::ui::Button>(within, name);
        OnTouch(button, owner, handler);
        return button;
    }

    template <typename Owner>
    static void OnClick(engine::ui::Widget* widget, Owner* owner, void (Owner::*handler)(engine::Ref*)) {
        widget->addClickEventListener([owner, handler](engine::Ref* sender) { (owner->*handler)(sender); });
    }
    template <typename Owner>
    static void OnTouch(engine::ui::Widget* widget, Owner* owner,
                        void (Owner::*handler)(engine::Ref*, TouchEventType)) {
        widget->addTouchEventListener(
            [owner, handler](engine::Ref* sender, TouchEventType type) { (owner->*handler)(sender, type); });
    }

private:
    engine::Node* Lookup(engine::Node* within, const std::string& name) const;
    void KeepStandIn(engine::Node* standIn, const std::string& name, bool wrongKind);

    std::string file_;
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Timeline> timeline_;
    engine::Node* standIns_ = nullptr;  // the hidden holder, made on the first miss
    std::set<std::string> logged_;
    bool loaded_ = false;
};
