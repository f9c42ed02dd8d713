/*
 * Turns a JSON layout file into a tree of engine nodes. CreateMyLayout reads and checks the file,
 * then Build walks the objects recursively: it picks the scratch record for the class, fills it
 * from the JSON, creates the node from it and attaches the children. The records are members
 * shared by the whole walk, so each node must be finished with its record before its children are
 * built. Bad values are logged and replaced or skipped, and a node of an unknown class is dropped
 * together with its subtree.
 */
#include "game/ui/StudioUiExporter.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"  // Label holds one; its destructor needs the whole type
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextAtlas.h"
#include "game/ui/UiHelpers.h"

namespace {

// Member reads of one layout node object, through the engine's lenient reader: a member of the
// wrong JSON type is logged and read as missing; numbers saturate at the range of the field they
// go into.
class LayoutFields : private engine::JsonFields {
public:
    // nameOf is static because it runs before the base class is constructed. The node's name goes
    // into the context that prefixes log lines.
    explicit LayoutFields(const rapidjson::Value& object)
        : JsonFields(object, "layout node \"" + nameOf(object) + "\"") {}

    using JsonFields::has;
    using JsonFields::isTrue;
    std::string text(const char* key) const { return getString(key, ""); }
    float number(const char* key, float fallback = 0.0f) const { return getSaturatedFloat(key, fallback); }
    int integer(const char* key, int fallback = 0) const { return getSaturatedInt(key, fallback); }
    unsigned char byte(const char* key, unsigned char fallback) const {
        if (!has(key)) return fallback;
        // The range is checked on the int, before narrowing: 300 becomes 255 here, where a bare
        // cast would wrap it to 44.
        int value = integer(key, fallback);
        if (value < 0 || value > 255) {
            engine::log("%s: \"%s\" = %d lies outside 0-255; clamped", context().c_str(), key, value);
            value = std::clamp(value, 0, 255);
        }
        return static_cast<unsigned char>(value);
    }

private:
    static std::string nameOf(const rapidjson::Value& object) {
        // FindMember may only be called on a JSON object, so other kinds are answered first with
        // an empty name.
        if (!object.IsObject()) return "";
        auto it = object.FindMember("name");
        return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
    }
};

// The tokens of an animation data string between ";" separators (empty ones skipped), reading
// no more than the first kMaxAniDataLength characters.
std::vector<std::string> aniTokens(const LayoutFields& members, const char* key) {
    std::string data = members.text(key);
    if (data.size() > StudioUiExporter::kMaxAniDataLength) data.resize(StudioUiExporter::kMaxAniDataLength);
    std::vector<std::string> tokens;
    std::size_t begin = 0;
    // For "a;;b" the passes cover 0-1, 2-2 and 3-4, giving "a" and "b". At the last token end
    // equals the size, so begin moves one past it and the loop stops.
    while (begin <= data.size()) {
        std::size_t end = data.find(';', begin);
        if (end == std::string::npos) end = data.size();
        if (end > begin) tokens.push_back(data.substr(begin, end - begin));
        begin = end + 1;
    }
    return tokens;
}

// A finite float at the start of `text` (leading white space allowed), like "%f" reads it.
bool scanFloat(const char*& text, float& out) {
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(text, &end);
    // strtof also accepts "inf" and "nan" and overflows to infinity, hence the finite test. On
    // failure neither `text` nor `out` changes; on success `text` stands just after the number, so
    // the caller can look for a comma there.
    if (end == text || !std::isfinite(value)) return false;
    out = value;
    text = end;
    return true;
}

// An int at the start of `text`, like "%d" reads it, saturated at the int range.
bool scanInt(const char* text, int& out) {
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text) return false;
    // 3000000000 becomes INT_MAX. Text after the digits is ignored, so "12x" reads as 12.
    out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return true;
}

// A sprite showing the frame; an empty sprite (the cache logs the name) when no atlas holds it.
engine::Sprite* spriteFromFrame(const std::string& frameName) {
    // An empty name skips the frame lookup and goes straight to the empty sprite.
    engine::Sprite* sprite = frameName.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : engine::Sprite::create();
}

// The nine-slice counterpart of spriteFromFrame, with the same fallback to an empty picture.
engine::Scale9Sprite* slicesFromFrame(const std::string& frameName, const engine::Rect& capInsets) {
    engine::Scale9Sprite* slices =
        frameName.empty() ? nullptr : engine::Scale9Sprite::createWithSpriteFrameName(frameName, capInsets);
    return slices ? slices : engine::Scale9Sprite::create();
}

// The looping animations of a plain picture, each its own endless loop after the delay.
void startAnimations(engine::Node* node, const MyNode& data) {
    constexpr float kStep = 0.5f;  // seconds per pulse half and per turn
    const std::vector<engine::Vec2>& points = data.aniPosList;
    if (!points.empty()) {
        std::vector<engine::FiniteTimeAction*> path;
        // For points P0, P1, P2 the loop moves to P1, then to P2, one second each, and jumps back
        // to P0. The first lap sets out from the node's laid-out position, since P0 is only
        // reached by the jump. A single point gives just the jump.
        for (std::size_t i = 1; i < points.size(); ++i) path.push_back(engine::MoveTo::create(1.0f, points[i]));
        path.push_back(engine::Place::create(points.front()));
        myRunAction(node, data.aniDelay, path);
    }
    // Only the first value is used. It is checked before the cast to eight bits, which would wrap
    // 300 to 44; outside 0-255 there is no fade.
    if (!data.aniTranspList.empty() && data.aniTranspList.front() >= 0 && data.aniTranspList.front() <= 255) {
        auto target = static_cast<std::uint8_t>(data.aniTranspList.front());
        myRunAction(node, data.aniDelay,
                    {engine::FadeTo::create(kStep, target), engine::FadeTo::create(kStep, node->getOpacity())});
    }
    if (!data.aniScaleList.empty() && data.aniScaleList.front() > 0.0f) {
        float f = data.aniScaleList.front();
        // The factor multiplies the node's current scale, so the layout's scale must be set by
        // now.
        float sx = node->getScaleX(), sy = node->getScaleY();
        engine::FiniteTimeAction* away = engine::ScaleTo::create(kStep, f * sx, f * sy);
        engine::FiniteTimeAction* back = engine::ScaleTo::create(kStep, sx, sy);
        // The smaller size comes first in the loop. With scale 1, a factor of 0.8 shrinks to 0.8
        // and returns; a factor of 1.2 holds 1 for the first half second, then grows to 1.2 and
        // swings between the two.
        if (f * sx < sx || f * sy < sy) myRunAction(node, data.aniDelay, {away, back});
        else myRunAction(node, data.aniDelay, {back, away});
    }
    if (data.aniRotation > 0.0f) myRunAction(node, data.aniDelay, {engine::RotateBy::create(kStep, data.aniRotation)});
}

}  // namespace

// The root itself is tested before its descendants; a null root gives null.
engine::Node* StudioUiExporter::GetNodeByName(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    return root->getName() == name ? root : root->getDescendantByName(name);
}

void StudioUiExporter::CenterUI(engine::Node* root) {
    engine::Node* background = GetNodeByName(root, "background");
    // A root that is itself the background has no parent yet when CreateMyLayout calls this, so it
    // stays where it is.
    if (!background || !background->getParent()) return;
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Rect box = background->getBoundingBox();
    // The offset is taken in the parent's coordinates. With a visible size of 720 by 1280 and a
    // background centred at (300, 600), it is (60, 40).
    float dx = visible.width / 2 - (box.origin.x + box.size.width / 2);
    float dy = visible.height / 2 - (box.origin.y + box.size.height / 2);
    engine::Node* parent = background->getParent();
    // Moving the parent instead of the background takes the background's siblings along, so the
    // layout keeps its inner spacing.
    parent->setPosition(parent->getPosition() + engine::Vec2(dx, dy));
}

engine::Node* StudioUiExporter::CreateMyLayout(const std::string& path, bool centre) {
    bool ok = false;
    std::string text = engine::FileUtils::getInstance().getStringFromFile(path, &ok);
    if (!ok) {
        engine::log("CreateMyLayout: cannot read \"%s\"", path.c_str());
        return nullptr;
    }
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // The object test must come before FindMember, which is only valid on a JSON object.
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("CreateMyLayout: \"%s\" is not a JSON object", path.c_str());
        return nullptr;
    }
    auto root = document.FindMember("root");
    if (root == document.MemberEnd() || !root->value.IsObject()) {
        engine::log("CreateMyLayout: \"%s\" has no \"root\" object", path.c_str());
        return nullptr;
    }
    // Only the presence of the member is required; a name that is not a string is read as empty.
    if (!root->value.HasMember("name")) {
        engine::log("CreateMyLayout: the root of \"%s\" has no \"name\"", path.c_str());
        return nullptr;
    }
    engine::Node* node = Build(root->value);
    if (node && centre) CenterUI(node);
    return node;
}

// Gives null for a value that is not an object and for an unknown class; the caller then leaves
// that child out and goes on with the next.
engine::Node* StudioUiExporter::Build(const rapidjson::Value& object) {
    if (!object.IsObject()) {
        engine::log("layout: a node should be a JSON object; skipped");
        return nullptr;
    }
    std::string classname = LayoutFields(object).text("classname");
    // The base record serves "ScrollView" and unknown classes, which have no extra fields. The
    // others need their own record type, because filling and creation reach the extra fields by
    // dynamic_cast.
    MyNode* record = &m_MyNode;
    if (classname == "Button") record = &m_ButtonNode;
    else if (classname == "ImageView") record = &m_ImageViewNode;
    else if (classname == "TextAtlas") record = &m_TextAtlasNode;
    else if (classname == "TextBMFont") record = &m_FontNode;
    else if (classname == "Layout") record = &m_LayoutNode;

    // Must precede the fill, which appends to the animation lists; otherwise a picture would also
    // play the points of the one before it.
    clearTmpData(record);
    FillMyNodeData(*record, object);
    engine::Node* node = CreateWdgetByMyNode(record);

    // Children reuse the scratch records, so the parent's facts are taken before they are built.
    bool isLayout = classname == "Layout";
    auto children = object.FindMember("children");
    if (children == object.MemberEnd()) return node;
    if (!children->value.IsArray()) {
        engine::log("layout node \"%s\": \"children\" should be an array; ignored", record->name.c_str());
        return node;
    }
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const rapidjson::Value& childObject : children->value.GetArray()) {
        // Children are built even when this node is null, so their problems are still logged, but
        // they are not attached.
        engine::Node* child = Build(childObject);
        if (!child || !node) continue;
        node->addChild(child, 3);
        if (isLayout) {
            engine::Vec2 p = child->getPosition();
            // Only direct children of a "Layout" are held inside the visible size: at 720 by 1280,
            // (-20, 1500) becomes (0, 1280).
            child->setPosition(std::clamp(p.x, 0.0f, visible.width), std::clamp(p.y, 0.0f, visible.height));
        }
    }
    return node;
}

// Copies the common members first, then those of the class. The class part runs only when the
// record really is of the matching type, so Build's choice of record and the class names here must
// stay in step.
void StudioUiExporter::FillMyNodeData(MyNode& node, const rapidjson::Value& object) {
    LayoutFields m(object);
    node.name = m.text("name");
    node.sprite = m.text("sprite");
    node.classname = m.text("classname");
    node.posX = m.number("posX");
    node.posY = m.number("posY");
    node.anchorX = m.number("anchorX");
    node.anchorY = m.number("anchorY");
    node.tag = m.integer("tag");
    // "scale" wins over the pair. "scaleX" alone leaves scaleY at 0, which SetWidgetDefaultData
    // turns into 1; "scaleY" alone is not read.
    if (m.has("scale")) {
        node.scaleX = node.scaleY = m.number("scale");
    } else if (m.has("scaleX")) {
        node.scaleX = m.number("scaleX");
        node.scaleY = m.number("scaleY");
    }
    node.imageWidth = m.number("imageWidth");
    node.imageHeight = m.number("imageHeight");
    node.isVisible = m.integer("isVisible", 1);
    node.rotation = m.number("rotation");
    node.opacity = m.byte("opacity", 255);
    node.colorR = m.byte("colorR", 255);
    node.colorG = m.byte("colorG", 255);
    node.colorB = m.byte("colorB", 255);
    node.isBlendFuncAdditive = m.integer("isBlendFuncAdditive");

    auto capInsets = [&m] {
        return engine::Rect(m.number("ImageCapInsetsX"), m.number("ImageCapInsetsY"), m.number("ImageCapInsetsW"),
                            m.number("ImageCapInsetsH"));
    };
    if (node.classname == "Button") {
        if (auto* button = dynamic_cast<ButtonNode*>(&node)) {
            button->fontType = m.integer("fontType");
            button->fontName = m.text("fontName");
            button->contentValue = m.text("contentValue");
        }
    } else if (node.classname == "TextBMFont") {
        if (auto* font = dynamic_cast<FontNode*>(&node)) {
            font->fontName = m.text("fontName");
            font->contentValue = m.text("contentValue");
        }
    } else if (node.classname == "TextAtlas") {
        if (auto* atlas = dynamic_cast<TextAtlasNode*>(&node)) {
            atlas->charMapFile = m.text("charMapFile");
            std::string start = m.text("startCharMap");
            // Only the first character counts; an empty text gives the null character.
            atlas->startCharMap = start.empty() ? '\0' : start[0];
            atlas->itemWidth = m.integer("itemWidth");
            atlas->itemHeight = m.integer("itemHeight");
            atlas->fontName = m.text("fontName");
            atlas->contentValue = m.text("contentValue");
        }
    } else if (node.classname == "ImageView") {
        if (auto* image = dynamic_cast<ImageViewNode*>(&node)) {
            image->isScale9 = m.isTrue("isScale9");
            image->isFlipX = m.isTrue("isFlipX");
            image->isFlipY = m.isTrue("isFlipY");
            if (image->isScale9) {
                image->capInsets = capInsets();
            } else {
                // The record is reused, so the insets of an earlier nine-slice picture are cleared
                // here. Only this branch reads animations.
                image->capInsets = engine::Rect::ZERO;
                FillMyNodeAniData(image, object);
            }
        }
    } else if (node.classname == "Layout") {
        if (auto* layout = dynamic_cast<LayoutNode*>(&node)) {
            layout->isScale9 = m.isTrue("isScale9");
            layout->capInsets = layout->isScale9 ? capInsets() : engine::Rect::ZERO;
        }
    }
}

// Appends to the lists of a record that Build has just cleared. A token that does not parse is
// logged and left out, and the ones after it still count.
void StudioUiExporter::FillMyNodeAniData(ImageViewNode* node, const rapidjson::Value& object) {
    LayoutFields m(object);
    auto skipped = [node](const char* key, const std::string& token) {
        engine::log("layout node \"%s\": \"%s\" token \"%s\" does not parse; skipped", node->name.c_str(), key,
                    token.c_str());
    };
    // The size member acts only as a switch: its value is not read, and the number of points
    // follows from the data string.
    if (m.has("aniPosSize")) {
        for (const std::string& token : aniTokens(m, "aniPosData")) {
            const char* text = token.c_str();
            engine::Vec2 point;
            // For "10,20" the first read stops at the comma, the increment steps over it and the
            // second read gives 20. "10" has no comma and "10 ,20" has a space before it, so both
            // are skipped.
            if (scanFloat(text, point.x) && *text == ',' && scanFloat(++text, point.y))
                node->aniPosList.push_back(point);
            else skipped("aniPosData", token);
        }
    }
    if (m.has("aniTranspSize")) {
        for (const std::string& token : aniTokens(m, "aniTranspData")) {
            int value;
            if (scanInt(token.c_str(), value)) node->aniTranspList.push_back(value);
            else skipped("aniTranspData", token);
        }
    }
    if (m.has("aniScaleSize")) {
        for (const std::string& token : aniTokens(m, "aniScaleData")) {
            const char* text = token.c_str();
            float value;
            if (scanFloat(text, value)) node->aniScaleList.push_back(value);
            else skipped("aniScaleData", token);
        }
    }
    // The delay and the rotation need no size member; without their keys they are 0, meaning no
    // wait and no turning.
    node->aniDelay = m.number("aniDelayData");
    node->aniRotation = m.number("aniRotationData");
}

// Chooses the engine node by class name and applies the common fields to it. It reads only the
// record, so the record must still hold this node's data when it is called.
engine::Node* StudioUiExporter::CreateWdgetByMyNode(MyNode* data) {
    const std::string& classname = data->classname;
    engine::Node* node = nullptr;
    if (classname == "Button") {
        engine::Sprite* sprite = spriteFromFrame(data->sprite);
        auto* button = dynamic_cast<ButtonNode*>(data);
        // A caption needs both a text and a font type other than 0; without either the button is
        // just its picture.
        if (button && !button->contentValue.empty() && button->fontType != 0) {
            if (engine::Label* caption =
                    engine::Label::createWithTTF(button->contentValue, button->fontName, 12.0f, engine::Size::ZERO,
                                                 engine::TextHAlignment::Left, engine::TextVAlignment::Top))
                sprite->addChild(caption);
        }
        node = sprite;
        SetWidgetDefaultData(node, data);
    } else if (classname == "ImageView") {
        auto* image = dynamic_cast<ImageViewNode*>(data);
        if (image && image->isScale9) {
            engine::Scale9Sprite* slices = slicesFromFrame(data->sprite, image->capInsets);
            slices->setFlippedX(image->isFlipX);
            slices->setFlippedY(image->isFlipY);
            node = slices;
        } else {
            engine::Sprite* sprite = spriteFromFrame(data->sprite);
            sprite->setFlippedX(image && image->isFlipX);
            sprite->setFlippedY(image && image->isFlipY);
            node = sprite;
        }
        SetWidgetDefaultData(node, data);
        // Must follow SetWidgetDefaultData: the fade and the pulse return to the opacity and scale
        // the node has at this moment.
        startAnimations(node, *data);
    } else if (classname == "TextAtlas") {
        auto* atlas = dynamic_cast<TextAtlasNode*>(data);
        node = atlas ? engine::ui::TextAtlas::create("", atlas->charMapFile, atlas->itemWidth, atlas->itemHeight,
                                                     atlas->startCharMap)
                     : engine::ui::TextAtlas::create();
        SetWidgetDefaultData(node, data);
    } else if (classname == "TextBMFont") {
        auto* font = dynamic_cast<FontNode*>(data);
        engine::Label* label = font ? engine::Label::createWithBMFont("fonts/" + font->fontName, font->contentValue,
                                                                      engine::TextHAlignment::Left)
                                    : nullptr;
        // A font that cannot be loaded (the loader logs it) still gives the tree its node.
        node = label ? static_cast<engine::Node*>(label) : engine::Node::create();
        SetWidgetDefaultData(node, data);
    } else if (classname == "Layout") {
        auto* layout = dynamic_cast<LayoutNode*>(data);
        // A picture name shorter than two characters counts as none, so both "" and "0" give a
        // plain node without a frame lookup.
        if (data->sprite.size() < 2) node = engine::Node::create();
        else if (layout && layout->isScale9) node = slicesFromFrame(data->sprite, layout->capInsets);
        else node = spriteFromFrame(data->sprite);
        SetWidgetDefaultData(node, data);
    } else if (classname == "ScrollView") {
        // A plain node that only holds and places its children; no scrolling is set up here.
        node = engine::Node::create();
        SetWidgetDefaultData(node, data);
    } else {
        engine::log("layout node \"%s\": class \"%s\" is not known; no node", data->name.c_str(), classname.c_str());
    }
    return node;
}

void StudioUiExporter::SetWidgetDefaultData(engine::Node* node, MyNode* data) {
    if (!node || !data) return;
    node->setAnchorPoint(engine::Vec2(data->anchorX, data->anchorY));
    node->setPosition(data->posX, data->posY);
    node->setName(data->name);
    node->setTag(data->tag);
    // Zero and negative scales count as not given and become 1, so a layout cannot mirror a node
    // through its scale.
    node->setScaleX(data->scaleX > 0.0f ? data->scaleX : 1.0f);
    node->setScaleY(data->scaleY > 0.0f ? data->scaleY : 1.0f);
    // The size comes from the layout, not from the picture; without the image members it is zero.
    node->setContentSize(engine::Size(data->imageWidth, data->imageHeight));
    // Only the value 1 shows the node; any other number hides it.
    node->setVisible(data->isVisible == 1);
    node->setRotation(data->rotation);
    node->setOpacity(data->opacity);
    node->setColor(engine::Color3B(data->colorR, data->colorG, data->colorB));
    // Additive blending reaches only sprites and nine-slice pictures; for other nodes the flag has
    // no effect.
    if (data->isBlendFuncAdditive == 1) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setBlendMode(engine::BlendMode::Additive);
        else if (auto* slices = dynamic_cast<engine::Scale9Sprite*>(node))
            slices->setBlendMode(engine::BlendMode::Additive);
    }
}

// Resets just the animation fields, because FillMyNodeAniData appends to the lists and runs only
// for plain pictures.
void StudioUiExporter::clearTmpData(MyNode* node) {
    node->aniPosList.clear();
    node->aniTranspList.clear();
    node->aniScaleList.clear();
    node->aniDelay = 0.0f;
    node->aniRotation = 0.0f;
}
