/*
 * Checks scene graph nodes through what they draw and report: draw order, cascaded opacity and
 * colour, transforms, entering and leaving the running tree, cleanup and lookups. Probe nodes make
 * drawing observable without a renderer: each visit walks the tree, every probe reached appends
 * its name, state and transform to a log owned by the test, and the test compares that log with
 * the expected one. Enter and exit calls go to a single static list shared by all probes, so the
 * fixture empties it before each test. Tests of timers and actions attach nodes to a running scene
 * and advance time with frames.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AffineTransform;
using engine::Color3B;
using engine::DrawState;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Records the order of draw calls and the state each node was drawn with.
struct Drawn {
    std::string name;
    DrawState state;
    AffineTransform transform;
};

class Probe : public Node {
public:
    // The new probe is handed to the autorelease pool, so a caller that wants to keep it past the
    // pool's next clearing must attach it to a parent or hold it in a RefPtr.
    static Probe* create(const std::string& name, std::vector<Drawn>* log) {
        auto* probe = new Probe(log);
        probe->setName(name);
        probe->autorelease();
        return probe;
    }
    // The renderer argument is never touched, which is why the tests can call visit with a null
    // renderer.
    void draw(engine::Renderer*, const AffineTransform& nodeToWorld, const DrawState& state) override {
        log_->push_back({getName(), state, nodeToWorld});
    }
    // Recording before the base call puts a parent's line ahead of its children's, since
    // Node::onEnter is what passes the call down the tree.
    void onEnter() override {
        events.push_back("enter " + getName());
        Node::onEnter();
    }
    // The mirror of onEnter: the base call runs first, so the children have recorded their exit
    // before the parent does.
    void onExit() override {
        Node::onExit();
        events.push_back("exit " + getName());
    }
    // Static, so entries from a whole tree of probes interleave in one list in call order; it
    // would also carry over into the next test if SetUp did not clear it.
    static inline std::vector<std::string> events;

private:
    explicit Probe(std::vector<Drawn>* log) : log_(log) {}
    // Borrowed from the test, so the vector has to outlive every draw of this probe.
    std::vector<Drawn>* log_;
};

// Reduces a log to its names, for tests that care about order alone.
std::vector<std::string> names(const std::vector<Drawn>& drawn) {
    std::vector<std::string> result;
    for (const Drawn& d : drawn) result.push_back(d.name);
    return result;
}

// Compares with a tolerance because rotations and inverted matrices go through float trigonometry
// and division and rarely land on exact values.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class NodeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Probe::events.clear();
    }
};

// Draw order has two keys, the z order and then the order of insertion, and the node itself is
// drawn between its negative children and the rest. The children are added out of order so that
// neither key alone gives the expected list.
TEST_F(NodeTest, ChildrenKeepZOrderThenInsertionOrderAndVisitDrawsNegativeZFirst) {
    std::vector<Drawn> drawn;
    Probe* root = Probe::create("root", &drawn);
    root->addChild(Probe::create("a0", &drawn), 0);
    root->addChild(Probe::create("b-1", &drawn), -1);
    root->addChild(Probe::create("c2", &drawn), 2);
    root->addChild(Probe::create("d0", &drawn), 0);
    root->addChild(Probe::create("e-1", &drawn), -1);
    root->visit(nullptr, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"b-1", "e-1", "root", "a0", "d0", "c2"}));

    drawn.clear();
    // reorderChild gives the child a fresh place among its equals even though z stays 0, whereas
    // setLocalZOrder with the value already held changes nothing; that is why a0 moves behind d0
    // but b-1 still comes before e-1.
    root->reorderChild(root->getChildByName("a0"), 0);  // now drawn after d0
    root->getChildByName("c2")->setLocalZOrder(-5);
    root->getChildByName("b-1")->setLocalZOrder(-1);  // unchanged: keeps its place
    root->visit(nullptr, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"c2", "b-1", "e-1", "root", "d0", "a0"}));
}

// Hiding a node ends the walk at that node, so the grandchild is not drawn although its own flag
// was never changed. isVisibleInTree reflects the same rule by taking the ancestors into account.
TEST_F(NodeTest, InvisibleNodeSkipsItsWholeSubtree) {
    std::vector<Drawn> drawn;
    Probe* root = Probe::create("root", &drawn);
    Probe* hidden = Probe::create("hidden", &drawn);
    hidden->addChild(Probe::create("grandchild", &drawn));
    root->addChild(hidden);
    root->addChild(Probe::create("shown", &drawn));
    hidden->setVisible(false);
    root->visit(nullptr, AffineTransform::IDENTITY, DrawState{});
    EXPECT_EQ(names(drawn), (std::vector<std::string>{"root", "shown"}));
    EXPECT_FALSE(hidden->getChildren()[0]->isVisibleInTree());
    EXPECT_TRUE(root->getChildByName("shown")->isVisibleInTree());
}

// Each node multiplies its own opacity and colour into what it gets from its parent, and passes
// the result on. A colour layer breaks the chain: its own alpha of 0 applies to its fill only, so
// a probe on the panel still receives the root's 128 and not 0.
TEST_F(NodeTest, OpacityAndColourCascadeExceptThroughAColourLayer) {
    std::vector<Drawn> drawn;
    Probe* root = Probe::create("root", &drawn);
    root->setOpacity(128);
    root->setColor(Color3B(255, 0, 128));
    Probe* child = Probe::create("child", &drawn);
    child->setOpacity(128);
    root->addChild(child);

    // A transparent colour layer: its own fill is invisible, its children draw as their parent says.
    engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    Probe* onPanel = Probe::create("onPanel", &drawn);
    panel->addChild(onPanel);
    root->addChild(panel);

    root->visit(nullptr, AffineTransform::IDENTITY, DrawState{});
    ASSERT_EQ(names(drawn), (std::vector<std::string>{"root", "child", "onPanel"}));
    EXPECT_EQ(drawn[0].state, (DrawState{128, Color3B(255, 0, 128)}));
    // 128 of 255 applied twice: 128 * 128 / 255 is about 64.25, kept as 64. The child's own colour
    // was not set, so the root's colour arrives unchanged.
    EXPECT_EQ(drawn[1].state, (DrawState{64, Color3B(255, 0, 128)}));
    EXPECT_EQ(drawn[2].state, (DrawState{128, Color3B(255, 0, 128)}));
    // getDisplayedState has to agree with what visit handed to draw, although it is asked for
    // outside a visit.
    EXPECT_EQ(child->getDisplayedState(), drawn[1].state);
    EXPECT_EQ(onPanel->getDisplayedState(), drawn[2].state);
    EXPECT_EQ(panel->getDisplayedState().opacity, 0);
}

// Each case maps one local point into the parent and back, so the inverse transform is checked
// with the same numbers as the forward one.
TEST_F(NodeTest, TransformsPlaceAnchorScaleAndClockwiseRotation) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Vec2 local, inParent;
    };
    // Scale and rotation act about the anchor, which lies at the node's position. In the per-axis
    // case the point (40, 20) is (20, 10) from the centre, and scaling by 2 and 3 gives (40, 30).
    // In the last case the same offset of (20, 10) turned by 180 degrees becomes (-20, -10).
    const Case cases[] = {
        {"anchor at origin", {100, 50}, {0, 0}, {40, 20}, 1, 1, 0, {0, 0}, {100, 50}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 40}},
        {"per-axis scale", {0, 0}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {40, 20}, {40, 30}},
        {"90 clockwise turns +x to -y", {10, 10}, {0, 0}, {40, 20}, 1, 1, 90, {1, 0}, {10, 9}},
        {"90 clockwise turns +y to +x", {10, 10}, {0, 0}, {40, 20}, 1, 1, 90, {0, 1}, {11, 10}},
        {"rotation about the anchor", {0, 0}, {0.5f, 0.5f}, {40, 20}, 1, 1, 180, {40, 20}, {-20, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->getNodeToParentTransform().apply(c.local), c.inParent);
        expectNear(node->getParentToNodeTransform().apply(c.inParent), c.local);
    }
}

TEST_F(NodeTest, WorldConversionsComposeTheWholeChainAndInvert) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setContentSize(Size(30, 30));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // The centre anchor puts the child's local origin at (10 - 15, 20 - 15) = (-5, 5) in the
    // parent; doubling that and adding (100, 200) gives (90, 210).
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100 + 2 * (10 - 15), 200 + 2 * (20 - 15)));
    // The AR variants measure from the anchor point instead of the content box's corner. The
    // anchor sits at the child's position (10, 20), hence 100 + 20 and 200 + 40, and in plain node
    // space the same point is (15, 15), half the content size.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 240));
    expectNear(child->convertToNodeSpace(Vec2(120, 240)), Vec2(15, 15));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 240)), Vec2(0, 0));
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(Vec2(3, 7))), Vec2(3, 7));
}

TEST_F(NodeTest, BoundingBoxIsTheContentBoxInTheParentIncludingRotation) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    // Half the content size is taken off the position: 100 - 20 and 100 - 10. At half scale the
    // box shrinks about its centre to 20 x 10, so its corner moves to (90, 95).
    EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
    node->setScale(0.5f);
    EXPECT_EQ(node->getBoundingBox(), Rect(90, 95, 20, 10));
    node->setScale(1.0f);
    node->setRotation(90);
    // A quarter turn swaps width and height about the centre (100, 100), so the corner is at (90,
    // 80). The comparison is approximate because the sine and cosine of the angle are not exact in
    // float.
    Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.origin.x, 90, 1e-3f);
    EXPECT_NEAR(turned.origin.y, 80, 1e-3f);
    EXPECT_NEAR(turned.size.width, 20, 1e-3f);
    EXPECT_NEAR(turned.size.height, 40, 1e-3f);
}

// Attaching a child to a parent that is not running enters neither. Adding the parent to the
// running scene then enters both, outermost first, and removal undoes it in the opposite order.
TEST_F(NodeTest, EnterAndExitFollowAttachmentToTheRunningTree) {
    std::vector<Drawn> unused;
    engine::Scene* scene = runScene();
    Probe* parent = Probe::create("parent", &unused);
    parent->addChild(Probe::create("child", &unused));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"enter parent", "enter child", "exit child", "exit parent"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesTimersAndActionsUntilReattached) {
    engine::Scene* scene = runScene();
    // The RefPtr keeps the node alive between the removal and the second addChild, when no parent
    // holds it.
    engine::RefPtr<Node> node(Node::create());
    int fired = 0;
    node->schedule([&fired](float) { ++fired; }, 0.0f, "tick");
    node->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    scene->addChild(node.get());
    // An interval of 0 fires once per frame, and two frames of 0.25 s cover half of a one-second
    // move by 100, hence 50. Both timer and move were set up before the node was attached.
    frames(2, 0.25f);
    EXPECT_EQ(fired, 2);

    node->removeFromParentAndCleanup(false);
    frames(2, 0.25f);
    EXPECT_EQ(fired, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    scene->addChild(node.get());
    // The move picks up at 50 and ends at 100 after its remaining half second, which shows that it
    // was suspended and neither restarted nor advanced while detached.
    frames(2, 0.25f);
    EXPECT_EQ(fired, 4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

// The cleanup is asked of the parent while the timer, the action and the listener all belong to
// the child, so it has to reach the whole subtree.
TEST_F(NodeTest, RemovalWithCleanupStopsActionsTimersAndListenersForTheSubtree) {
    engine::Scene* scene = runScene();
    engine::RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent.get());
    int fired = 0;
    child->schedule([&fired](float) { ++fired; }, 0.0f, "tick");
    child->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, child);

    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(listener->isRegistered());

    // Attaching the subtree again tells stopped work from paused work: anything merely paused
    // would fire or move during these two frames.
    scene->addChild(parent.get());
    frames(2, 0.25f);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 0);
}

TEST_F(NodeTest, ANodeDestroyedWithoutCleanupTakesItsListenersAlong) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Holds the listener past the node's death, so that it can still be asked whether it is
    // registered.
    engine::RefPtr<engine::EventListener> kept(listener);
    {
        engine::RefPtr<Node> node(Node::create());
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node.get());
        // Drops the pool's reference to the node, leaving the RefPtr as its last owner; the
        // closing brace then destroys a node that was never removed from a parent or cleaned up.
        engine::AutoreleasePool::getInstance().clear();
    }
    EXPECT_FALSE(listener->isRegistered());
    // No expectation follows: the touch only has to pass through the dispatcher without reaching
    // for the node that is gone.
    director()->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 1, Vec2(1, 1));
}

TEST_F(NodeTest, LookupsAndRefusals) {
    testing_support::LogCapture capture;
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 3, 42);
    // The refused addChild leaves both sides as they were: the child keeps its first parent, z
    // order and tag, the second parent stays empty, and a message is logged.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_TRUE(capture.contains("already has a parent"));
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(child->getLocalZOrder(), 3);
    parent->addChild(Node::create(), 0, "named");
    EXPECT_NE(parent->getChildByName("named"), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    parent->removeChildByTag(42);
    parent->removeChildByName("named");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, DescendantLookupIsDepthFirstEachNodeBeforeItsChildren) {
    // Children are attached in list order and must exist already, so the tree below is built from
    // its leaves up. The default empty list is for the leaves.
    auto named = [](const char* name, std::initializer_list<Node*> children = {}) {
        Node* node = Node::create();
        node->setName(name);
        for (Node* child : children) node->addChild(child);
        return node;
    };
    // root ─┬─ a ─┬─ x ── twin (deep)
    //       │     └─ twin (a's own)
    //       └─ twin (root's own)
    Node* deep = named("twin");
    Node* x = named("x", {deep});
    Node* a = named("a", {x, named("twin")});
    Node* root = named("root", {a, named("twin")});
    // The search goes root, a, x, deep: it finds the deepest match before a's own twin or the
    // root's, although those are nearer to the root.
    EXPECT_EQ(root->getDescendantByName("twin"), deep) << "the first child's whole subtree comes first";
    EXPECT_EQ(root->getDescendantByName("x"), x);
    EXPECT_EQ(root->getDescendantByName("root"), nullptr) << "the node itself is not searched";
    EXPECT_EQ(root->getDescendantByName("absent"), nullptr);
    // A leaf whose own name matches still finds nothing, because the search starts with the
    // children.
    EXPECT_EQ(deep->getDescendantByName("twin"), nullptr);
}

TEST_F(NodeTest, LayersCoverTheDesignArea) {
    // The resolution is set before the layers are made, since they take their size from the design
    // area at creation. An explicit width and height, as in the last check, replaces it.
    director()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(engine::Layer::create()->getContentSize(), Size(720, 1280));
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(10, 20, 30, 40));
    EXPECT_EQ(layer->getContentSize(), Size(720, 1280));
    // The four-part colour is split: red, green and blue become the node's colour and alpha
    // becomes its opacity.
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(engine::LayerColor::create(engine::Color4B::WHITE, 10, 20)->getContentSize(), Size(10, 20));
}

}  // namespace
