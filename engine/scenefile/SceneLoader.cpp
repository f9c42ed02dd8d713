/*
 * Builds a node tree or a timeline from a JSON scene file. The file-based functions read and parse
 * the text, then pass the document to the JSON-based ones, which check the top level before using
 * it. buildNode() makes the tree recursively: a table picks the builder for the node's kind, the
 * builder reads the kind's own members, the shared members are applied over the result, and the
 * children follow. An unreadable file or one without a "root" object gives null, while mistakes
 * such as an unknown kind or a bad child are logged and loading goes on.
 */
#include "engine/scenefile/SceneLoader.h"

#include <climits>
#include <functional>

#include "engine/base/Log.h"
#include "engine/events/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/base/JsonFields.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextBMFont.h"

namespace engine {

namespace {

using ui::ImageView;

// Declared ahead because makeClippingNode() builds its stencil with it, while buildNode() itself
// reaches the builders through kKinds.
Node* buildNode(const rapidjson::Value& json, const std::string& file);

// Each kind makes its node from the kind's own members; the members every node (and every
// widget) reads are applied afterwards, then the children are added.
using KindBuilder = Node* (*)(const JsonFields& fields, const std::string& file);

// The nine-slice default: a zero rectangle, which the renderer reads as the middle third.
Rect capInsets(const JsonFields& f) { return f.getRect("capInsets", Rect::ZERO); }

Node* makeNode(const JsonFields&, const std::string&) { return Node::create(); }

Node* makeSprite(const JsonFields& f, const std::string&) {
    Sprite* sprite = nullptr;
    // "frame" wins when both members are present; "texture" is then not looked at.
    if (f.has("frame")) sprite = Sprite::createWithSpriteFrameName(f.getString("frame", ""));
    else if (f.has("texture")) sprite = Sprite::create(f.getString("texture", ""));
    // If no picture is named, or creating the sprite from it gave null, an empty sprite takes its
    // place, so the node and its children keep their place in the tree.
    if (!sprite) sprite = Sprite::create();
    sprite->setFlippedX(f.getBool("flipX", false));
    sprite->setFlippedY(f.getBool("flipY", false));
    if (f.getBool("additive", false)) sprite->setBlendMode(BlendMode::Additive);
    return sprite;
}

Node* makeScale9Sprite(const JsonFields& f, const std::string&) {
    Scale9Sprite* sprite = nullptr;
    if (f.has("frame")) sprite = Scale9Sprite::createWithSpriteFrameName(f.getString("frame", ""), capInsets(f));
    if (!sprite) sprite = Scale9Sprite::create();
    // Set before applyCommon() runs, so an "anchor" in the file still overrides it, and without
    // one the middle stays.
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return sprite;
}

Node* makeClippingNode(const JsonFields& f, const std::string& file) {
    ClippingNode* clipper = ClippingNode::create();
    if (const rapidjson::Value* stencil = f.get("stencil")) {
        // The stencil is a full node description with its own kind and children. It does not pass
        // through forThisDevice(), so a "tiltBy" on the stencil itself has no effect.
        if (stencil->IsObject()) clipper->setStencil(buildNode(*stencil, file));
        else f.complain("stencil", "a node object");
    }
    clipper->setInverted(f.getBool("inverted", false));
    float threshold = f.getFloat("alphaThreshold", 1.0f);
    // A negative threshold is reported and replaced by 1, the same value as when the member is
    // absent.
    if (threshold < 0.0f) {
        f.complain("alphaThreshold", "a number from 0 to 1");
        threshold = 1.0f;
    }
    clipper->setAlphaThreshold(threshold);
    return clipper;
}

// "frame" names an atlas frame, "texture" an image file.
void loadPicture(const JsonFields& f, const std::function<void(const std::string&, ImageView::TextureResType)>& load) {
    // The loader is passed in because ImageView and LoadingBar each have their own loadTexture().
    // It is called at most once: "frame" comes first, and with neither member the widget keeps the
    // look it was created with.
    if (f.has("frame")) load(f.getString("frame", ""), ImageView::TextureResType::PLIST);
    else if (f.has("texture")) load(f.getString("texture", ""), ImageView::TextureResType::LOCAL);
}

Node* makeImageView(const JsonFields& f, const std::string&) {
    ImageView* view = ImageView::create();
    view->setScale9Enabled(f.getBool("scale9", false));
    // "capInsets" is read only when nine-slice drawing is on; otherwise the member is ignored.
    if (view->isScale9Enabled()) view->setCapInsets(capInsets(f));
    view->setFlippedX(f.getBool("flipX", false));
    view->setFlippedY(f.getBool("flipY", false));
    loadPicture(f, [view](const std::string& name, ImageView::TextureResType type) { view->loadTexture(name, type); });
    return view;
}

Node* makeButton(const JsonFields& f, const std::string&) {
    ui::Button* button =
        ui::Button::create(f.getString("normal", ""), f.getString("pressed", ""), f.getString("disabled", ""));
    button->setPressedScale(f.getFloat("pressedScale", ui::Button::DEFAULT_PRESSED_SCALE));
    return button;
}

Node* makeTextBMFont(const JsonFields& f, const std::string&) {
    ui::TextBMFont* text = ui::TextBMFont::create(f.getString("text", ""), f.getString("font", ""));
    if (text) text->setMaxWidth(f.getFloat("maxWidth", 0.0f));
    return text;
}

Node* makeLoadingBar(const JsonFields& f, const std::string&) {
    ui::LoadingBar* bar = ui::LoadingBar::create();
    loadPicture(f, [bar](const std::string& name, ImageView::TextureResType type) { bar->loadTexture(name, type); });
    bar->setPercent(f.getFloat("percent", 100.0f));
    std::string direction = f.getString("direction", "left");
    // Any word other than the two is reported, and the bar keeps the direction it was created
    // with.
    if (direction == "right") bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    else if (direction != "left") f.complain("direction", "\"left\" or \"right\"");
    return bar;
}

Node* makePageView(const JsonFields&, const std::string&) { return ui::PageView::create(); }

Node* makeLayout(const JsonFields& f, const std::string&) {
    ui::Layout* layout = ui::Layout::create();
    // There is no separate switch in the file: the presence of "backgroundColor" turns the colour
    // fill on.
    if (f.has("backgroundColor")) {
        layout->setBackgroundColorEnabled(true);
        layout->setBackgroundColor(f.getColor("backgroundColor", Color3B::WHITE));
    }
    // The limits passed to getInt() match the range of std::uint8_t, which the cast needs. The
    // opacity is set even when no background colour is given.
    layout->setBackgroundColorOpacity(static_cast<std::uint8_t>(f.getInt("backgroundOpacity", 255, 0, 255)));
    layout->setBackgroundImage(f.getString("backgroundImage", ""));
    layout->setBackgroundImageScale9Enabled(f.getBool("scale9", false));
    if (layout->isBackgroundImageScale9Enabled()) layout->setBackgroundImageCapInsets(capInsets(f));
    layout->setClippingEnabled(f.getBool("clipping", false));
    return layout;
}

struct Kind {
    const char* name;
    KindBuilder build;
};

// The first row must stay the plain Node, since buildNode() falls back to kKinds[0]. "Layout" and
// "Panel" are two names for the same builder. A new kind needs a builder and a row here; the
// shared members and children then work without further code.
const Kind kKinds[] = {
    {"Node", makeNode},
    {"Sprite", makeSprite},
    {"Scale9Sprite", makeScale9Sprite},
    {"ClippingNode", makeClippingNode},
    {"ImageView", makeImageView},
    {"Button", makeButton},
    {"TextBMFont", makeTextBMFont},
    {"LoadingBar", makeLoadingBar},
    {"PageView", makePageView},
    {"Layout", makeLayout},
    {"Panel", makeLayout},
};

// Runs after the kind's builder, so it has the last word. Apart from anchor and size, the members
// are written even when absent, with the default given here; a builder that set a position or
// colour of its own would lose it.
void applyCommon(Node* node, const JsonFields& f) {
    node->setName(f.getString("name", ""));
    node->setTag(f.getInt("tag", Node::INVALID_TAG, INT_MIN, INT_MAX));
    // Anchor and size are left alone when absent, because they can depend on the kind:
    // makeScale9Sprite(), for one, picks its own anchor.
    if (f.has("anchor")) node->setAnchorPoint(f.getVec2("anchor", node->getAnchorPoint()));
    if (f.has("size")) node->setContentSize(f.getSize("size", node->getContentSize()));
    node->setPosition(f.getVec2("position", Vec2::ZERO));
    Vec2 scale = f.getScale("scale", Vec2(1.0f, 1.0f));
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setRotation(f.getFloat("rotation", 0.0f));
    node->setColor(f.getColor("color", Color3B::WHITE));
    node->setOpacity(static_cast<std::uint8_t>(f.getInt("opacity", 255, 0, 255)));
    node->setVisible(f.getBool("visible", true));
    // buildNode() reads this value back when it adds the node to its parent, so it has to be set
    // before then.
    node->setLocalZOrder(f.getInt("zOrder", 0, INT_MIN, INT_MAX));
    node->setGlobalZOrder(f.getFloat("globalZOrder", 0.0f));
}

void applyWidget(ui::Widget* widget, const JsonFields& f) {
    // Left alone when absent, so a widget keeps the touch setting it was created with. The three
    // settings below are written in either case, with true as the default.
    if (f.has("touchEnabled")) widget->setTouchEnabled(f.getBool("touchEnabled", widget->isTouchEnabled()));
    widget->setSwallowTouches(f.getBool("swallowTouches", true));
    widget->setEnabled(f.getBool("enabled", true));
    widget->setBright(f.getBool("bright", true));
}

// Makes the prefix for log lines, for example: menu.json: node "play". It looks up the name
// directly because JsonFields itself needs this text to be constructed. `json` must be an object,
// as FindMember() requires.
std::string describe(const rapidjson::Value& json, const std::string& file) {
    auto name = json.FindMember("name");
    std::string shown = name != json.MemberEnd() && name->value.IsString() ? name->value.GetString() : "";
    return file + ": node \"" + shown + "\"";
}

// A child marked "tiltBy": "keys" is only for devices the player tilts with keys, one marked
// "sensor" only for those tilted by their own sensor; unmarked children are for every device.
bool forThisDevice(const rapidjson::Value& json) {
    auto found = json.FindMember("tiltBy");
    // A "tiltBy" that is not a string counts as unmarked.
    if (found == json.MemberEnd() || !found->value.IsString()) return true;
    std::string by = found->value.GetString();
    // A string other than "keys" or "sensor" matches neither case, so such a child is left out on
    // all devices.
    return by == (Device::isTiltByKeys() ? "keys" : "sensor");
}

// `json` must be an object; checkTopLevel(), makeClippingNode() and the child loop below each test
// that before calling. The recursion goes as deep as the nodes are nested in the file.
Node* buildNode(const rapidjson::Value& json, const std::string& file) {
    std::string context = describe(json, file);
    JsonFields f(json, context);
    std::string kindName = f.getString("kind", "");
    const Kind* kind = nullptr;
    for (const Kind& row : kKinds)
        if (kindName == row.name) kind = &row;
    if (!kind) {
        log("%s: unknown kind \"%s\"; loaded as a plain Node", context.c_str(), kindName.c_str());
        // The node is kept as a plain Node so that its children and shared members still load.
        kind = &kKinds[0];
    }
    Node* node = kind->build(f, file);
    applyCommon(node, f);
    // The test is on the type of the finished node, not on the kind name, so a new widget kind
    // gets these settings without a change here.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) applyWidget(widget, f);

    const rapidjson::Value* children = f.get("children");
    if (children && !children->IsArray()) {
        f.complain("children", "an array");
        // Clearing the pointer makes the rest treat the node as having no children.
        children = nullptr;
    }
    auto* pageView = dynamic_cast<ui::PageView*>(node);
    if (children)
        for (const rapidjson::Value& childJson : children->GetArray()) {
            if (!childJson.IsObject()) {
                log("%s: a child that is not an object was skipped", context.c_str());
                continue;
            }
            // Tested before building, so nothing is created for a child, or for anything below it,
            // that this device does not use.
            if (!forThisDevice(childJson)) continue;
            Node* child = buildNode(childJson, file);
            // Children of a page view are added as pages, which makes them count in the
            // "currentPage" test below; their "zOrder" is not passed on here.
            if (pageView) pageView->addPage(child);
            else node->addChild(child, child->getLocalZOrder());
        }
    // This has to follow the child loop, because the index is checked against the pages just
    // added. With three pages 0 to 2 are accepted and 3 is only logged. Children dropped by
    // forThisDevice() are not pages, so the same index can mean a different page on another
    // device.
    if (pageView && f.has("currentPage")) {
        int page = f.getInt("currentPage", 0, 0, INT_MAX);
        if (page >= static_cast<int>(pageView->getPageCount()))
            log("%s: \"currentPage\" %d has no page; showing page 0", context.c_str(), page);
        else pageView->setCurrentPageIndex(page);
    }
    return node;
}

// The parsed document of `file`, or false with a log line.
bool readDocument(const std::string& file, rapidjson::Document& document) {
    bool ok = false;
    std::string text = FileUtils::getInstance().getStringFromFile(file, &ok);
    if (!ok) {
        log("SceneLoader: cannot read \"%s\"", file.c_str());
        return false;
    }
    // Parse() copies the strings into the document, so the document stays usable after `text` is
    // gone.
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        log("SceneLoader: \"%s\" is not valid JSON (at offset %zu)", file.c_str(), document.GetErrorOffset());
        return false;
    }
    return true;
}

// Checks the top level; false with a log line when it is not a scene file.
bool checkTopLevel(const rapidjson::Value& document, const std::string& file) {
    if (!document.IsObject()) {
        log("SceneLoader: \"%s\" is not a scene file (the top level is not an object)", file.c_str());
        return false;
    }
    auto root = document.FindMember("root");
    // Needed for timelines as well: a file that holds a "timeline" but no "root" object is refused
    // by both create functions.
    if (root == document.MemberEnd() || !root->value.IsObject()) {
        log("SceneLoader: \"%s\" is not a scene file (no \"root\" object)", file.c_str());
        return false;
    }
    JsonFields top(document, file);
    // A missing version counts as the current one. A different version is logged but does not stop
    // the load.
    int version = top.getInt("version", SceneLoader::FORMAT_VERSION, INT_MIN, INT_MAX);
    if (version != SceneLoader::FORMAT_VERSION)
        log("SceneLoader: \"%s\" has version %d; read as version %d", file.c_str(), version,
            SceneLoader::FORMAT_VERSION);
    return true;
}

}  // namespace

Node* SceneLoader::createNodeFromJson(const rapidjson::Value& document, const std::string& file) {
    if (!checkTopLevel(document, file)) return nullptr;
    // operator[] needs the member to exist, which checkTopLevel() has just established.
    return buildNode(document["root"], file);
}

Timeline* SceneLoader::createTimelineFromJson(const rapidjson::Value& document, const std::string& file) {
    if (!checkTopLevel(document, file)) return nullptr;
    auto timeline = document.FindMember("timeline");
    // A missing "timeline" is passed on as null and not rejected here, so Timeline decides what
    // such a file gives.
    return Timeline::createFromJson(timeline == document.MemberEnd() ? nullptr : &timeline->value, file);
}

// Each call reads and parses the file again. A caller that wants both the nodes and the timeline
// can parse once and use the two JSON-based functions.
Node* SceneLoader::createNode(const std::string& file) {
    rapidjson::Document document;
    return readDocument(file, document) ? createNodeFromJson(document, file) : nullptr;
}

Timeline* SceneLoader::createTimeline(const std::string& file) {
    rapidjson::Document document;
    return readDocument(file, document) ? createTimelineFromJson(document, file) : nullptr;
}

}  // namespace engine
