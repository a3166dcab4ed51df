#pragma once
// A scene with one canvas on a 1920x1080 screen, and helpers to lay elements out and press the pointer
// at reference points.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Screen::SetSize(1920, 1080);
        GameObject& g = scene.CreateGameObject("Canvas");
        canvas = &g.AddComponent<Canvas>();
    }
    ~UiTest() override { Screen::SetSize(1920, 1080); }

    GameObject& Root() { return canvas->gameObject(); }

    // An element with its pivot at `pos` relative to the parent's centre (default anchors and pivot).
    RectTransform& Element(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        RectTransform& rt = CreateUiObject(scene, name, parent ? parent : &Root());
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return rt;
    }
    Image& Panel(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        return Element(name, pos, size, parent).gameObject().AddComponent<Image>();
    }
    // A button with an image; each click adds 1 to `clicks`.
    Button& MakeButton(const std::string& name, Vec2 pos, Vec2 size, int& clicks, GameObject* parent = nullptr) {
        GameObject& g = Panel(name, pos, size, parent).gameObject();
        Button& b = g.AddComponent<Button>();
        b.AddListener([&clicks] { ++clicks; });
        return b;
    }

    // Canvas centre is (960, 540); these take offsets from it, as Element does.
    static Vec2 At(Vec2 offsetFromCentre) { return Vec2(960.0f, 540.0f) + offsetFromCentre; }
    void Down(Vec2 offset) {
        PointerDownAt(scene, At(offset));
        scene.Step(1.0f / 60.0f);
    }
    void Up(Vec2 offset) {
        PointerUpAt(scene, At(offset));
        scene.Step(1.0f / 60.0f);
    }
    void Tap(Vec2 offset) {
        Down(offset);
        Up(offset);
    }

    Scene scene;
    Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.w, expected.w, tol);
    EXPECT_NEAR(actual.h, expected.h, tol);
}

}  // namespace uitest
