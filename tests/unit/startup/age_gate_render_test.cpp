// The age gate drawn by the software renderer: the keypad keys are drawn from the ui sheet, and
// the typed age shows in the display box. The frame is saved under the build tree
// ("age-gate-screens/") for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/TexturePacker.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/store.h"
#include "engine/core/view.h"
#include "engine/render/font_cache.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "profile/UserProfile.h"
#include "startup/SceneEnterAge.h"
#include "support/scratch_dir.h"

namespace {

class AgeGateRender : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        director()->end();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(PELLARO_RESOURCES_DIR);
        files->setSearchPaths({"sprites", "sfx", "fonts"});
        files->setWritablePath(scratch_.path());
        engine::KeyValueStore::getInstance()->openFile(scratch_ / "store.json");
        renderer_ = engine::Renderer::createOffscreen(540, 960);
        ASSERT_NE(renderer_, nullptr);
        renderer_->makeCurrent();
        engine::View* view = engine::View::create("age");
        view->setFrameSize(540, 960);
        view->setDesignResolutionSize(1080.f, 1920.f, engine::ResolutionPolicy::FixedWidth);
        director()->setView(view);
        TexturePacker::Sprite_ui::addSpriteFramesToCache();
        UserProfile::getInstance()->load();
    }
    void TearDown() override {
        director()->end();
        UserProfile::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FontCache::destroyInstance();
        director()->setView(nullptr);
        renderer_.reset();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    engine::Image snapshot(const std::string& name) {
        renderer_->render(director()->drawList(), director()->getClearColor());
        engine::Image image = renderer_->readPixels();
        const std::filesystem::path dir = std::filesystem::path(PELLARO_BINARY_DIR) / "age-gate-screens";
        std::filesystem::create_directories(dir);
        image.savePNG((dir / (name + ".png")).string());
        return image;
    }
    // The pixel inside a node's left edge, half-way up (clear of the centred title).
    static engine::Color4B faceOf(const engine::Image& image, engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 world = node->convertToWorldSpace(engine::Vec2(s.width * 0.1f, s.height / 2.f));
        const engine::Vec2 p = director()->getView()->designToWindow(world);
        return image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    test_support::ScratchDir scratch_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(AgeGateRender, TheKeysAreDrawnAndTheAgeShows) {
    SceneEnterAge* gate = SceneEnterAge::createScene();
    ASSERT_NE(gate, nullptr);
    director()->runWithScene(gate);
    director()->stepFrame(1.f / 60.f);
    engine::Node* keyboard = gate->getChildByName("keyboard");
    gate->onNumber(keyboard->getChildByTag(1));
    gate->onNumber(keyboard->getChildByTag(2));
    director()->stepFrame(1.f / 60.f);
    const engine::Image image = snapshot("age-12");

    // Each key's face is the light button picture, tinted grey, over the darker background.
    for (const char* name : {"age.0", "age.9", "age.ok", "age.del"}) {
        const engine::Color4B face = faceOf(image, keyboard->getChildByName(name));
        EXPECT_GT(face.r + face.g + face.b, 3 * 150) << name << " " << int(face.r) << "," << int(face.g) << "," << int(face.b);
    }
    EXPECT_EQ(gate->getAgeLabel()->getString(), "12");
    EXPECT_TRUE(gate->getAgeLabel()->hasFont());
}

}  // namespace
