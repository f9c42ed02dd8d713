// DrawFixture: a 40 x 40 pixel off-screen target on the software renderer whose design area
// is the output itself (one point per pixel, y up), a root node to hang test scenes on, and
// pictures made in code. `frame()` draws the root and reads the frame back; with
// ORBLING_DUMP_FRAMES set to a directory each frame is also written there as
// <suite>.<test>-<n>.png, to look at (test helper).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "tests/support/OffscreenRenderer.h"
#include "tests/support/PixelMatchers.h"

namespace testing_support {

inline const engine::Color4B kRed{255, 0, 0, 255};
inline const engine::Color4B kGreen{0, 255, 0, 255};
inline const engine::Color4B kBlue{0, 0, 255, 255};
inline const engine::Color4B kWhite{255, 255, 255, 255};
inline const engine::Color4B kBlack{0, 0, 0, 255};
inline const engine::Color4B kClear{0, 0, 0, 0};

class DrawFixture : public ::testing::Test {
protected:
    DrawFixture() : root_(engine::Node::create()) {}
    ~DrawFixture() override {
        root_.reset();
        engine::AutoreleasePool::getInstance().clear();
    }

    engine::Image frame() {
        target_.renderer().drawScene(root_.get());
        engine::Image image = target_.renderer().readPixels();
        if (const char* dir = std::getenv("ORBLING_DUMP_FRAMES")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            image.savePNG(std::string(dir) + "/" + test->test_suite_name() + "." + test->name() + "-" +
                          std::to_string(dumped_++) + ".png");
        }
        return image;
    }

    static engine::Texture2D* solid(engine::Color4B color, int w = 10, int h = 10) {
        return engine::Texture2D::createWithImage(engine::Image(w, h, color));
    }
    // 10 x 10 picture in quadrants: red top-left, green top-right, blue bottom-left, white
    // bottom-right (as the picture is seen).
    static engine::Texture2D* quadrants() {
        engine::Image image(10, 10, kWhite);
        image.fillRect(0, 0, 5, 5, kRed);
        image.fillRect(5, 0, 5, 5, kGreen);
        image.fillRect(0, 5, 5, 5, kBlue);
        return engine::Texture2D::createWithImage(image);
    }

    OffscreenRenderer target_{40, 40};
    int dumped_ = 0;
    engine::RefPtr<engine::Node> root_;
};

}  // namespace testing_support
