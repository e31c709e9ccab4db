/*
 * Builds a sample screen of the interface toolkit by hand and registers it as a scene. The build
 * goes from back to front: canvas and event system, a sky texture computed pixel by pixel, then a
 * card whose ribbon, preview, bar and button are placed from its centre. Layering rests on
 * creation order, so shadows and lips are made before the faces that cover them. The one live part
 * is the button, whose press reaches a counter that rewrites the caption line.
 */
#include "content/UiSampleScene.h"

#include "content/UiBuilder.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The sample's palette: a clear sky, a cream card, orange and green accents.
constexpr unsigned SKY_TOP = 0x3FA9F5;
constexpr unsigned SKY_BOTTOM = 0xB5E6FF;
constexpr unsigned CARD = 0xFFF8EC;
constexpr unsigned CARD_SHADOW = 0x1B4F8A;
constexpr unsigned RIBBON = 0xFF8A30;
constexpr unsigned RIBBON_LIP = 0xD9641A;
constexpr unsigned INK = 0x34435E;
constexpr unsigned MUTED_INK = 0x6B778C;
constexpr unsigned TRACK = 0xE6DCCB;
constexpr unsigned FILL = 0x4CD964;
constexpr unsigned BUTTON_FACE = 0x34C759;
constexpr unsigned BUTTON_LIP = 0x1E9E48;
constexpr unsigned PREVIEW = 0xDDF1FF;
constexpr unsigned TAG = 0xFF4D5E;

// A vertical gradient with soft light spots, in rows from the top.
std::shared_ptr<Texture> SkyTexture() {
    const int w = 90, h = 160;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    Color top = Color::Hex(SKY_TOP), bottom = Color::Hex(SKY_BOTTOM);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 = 159 lets the last row reach SKY_BOTTOM exactly: row 0 gives 0 and
        // row 159 gives 1.
        Color row = Color::Lerp(top, bottom, Mathf::SmoothStep(0.0f, 1.0f, static_cast<float>(y) / (h - 1)));
        for (int x = 0; x < w; ++x) {
            // Big faint circles, like blurred stadium lights.
            float glow = 0.0f;
            // Each entry is a centre x, a centre y and a radius, in texture pixels.
            const float spots[3][3] = {{20, 30, 26}, {72, 58, 20}, {40, 128, 30}};
            for (const auto& s : spots) {
                // d is 0 at the centre and 1 at the rim, so the glow falls in a straight line from
                // 0.18 to 0. At 13 pixels from the first centre, d is 13 / 26 = 0.5 and the spot
                // adds 0.09.
                float d = std::hypot(x - s[0], y - s[1]) / s[2];
                glow += std::max(0.0f, 1.0f - d) * 0.18f;
            }
            // These circles do not overlap, so the glow peaks at 0.18; the 0.5 cap matters once
            // more or closer spots add up.
            Color c = Color::Lerp(row, Color::white(), std::min(glow, 0.5f));
            std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            rgba[i] = static_cast<std::uint8_t>(c.r * 255.0f);
            rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255.0f);
            rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255.0f);
            rgba[i + 3] = 255;
        }
    }
    auto texture = Texture::FromPixels(w, h, std::move(rgba));
    if (texture) {
        texture->name = "sample sky";
    }
    return texture;
}

// The sample's panels are flat: its card draws its own shadow.
Image* Panel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, unsigned color,
             float radius) {
    return ui::Panel(name, parent, position, size, color, radius, false);
}

using ui::Label;

// Counts presses of the sample button on its caption.
class TapCounter : public Component {
public:
    Ref<Text> caption;
    int taps = 0;
    void Count() {
        ++taps;
        // The count rises even if the caption is gone; only the text update is skipped.
        if (Text* text = caption.get()) {
            text->text = "Tapped <color=#FF8A30>" + std::to_string(taps) + "</color> " +
                         (taps == 1 ? "time" : "times");
        }
    }
};

void BuildUiSample() {
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Transform* canvas = root->transform();

    GameObject* sky = GameObject::CreateUI("Backdrop", canvas);
    // Corner-to-corner anchors with no extra size keep the sky filling the canvas whatever its
    // size.
    sky->rectTransform()->SetAnchors({0, 0}, {1, 1});
    sky->rectTransform()->SetSizeDelta({0, 0});
    RawImage* skyImage = sky->AddComponent<RawImage>();
    skyImage->texture = SkyTexture();
    skyImage->raycastTarget = false;

    // The shadow spans -228 to 212 in height and the card -218 to 218, so 10 units show below the
    // card and 2 at each side.
    Panel("CardShadow", canvas, {0, -8}, {304, 440}, CARD_SHADOW, 26)->color.a = 0.35f;
    Image* card = Panel("Card", canvas, {0, 0}, {300, 436}, CARD, 24);
    Transform* cardTransform = card->transform();

    // The lip reaches down to 176 and the ribbon to 182, which leaves a 6 unit edge visible.
    Panel("RibbonLip", cardTransform, {0, 207}, {250, 62}, RIBBON_LIP, 20);
    Panel("Ribbon", cardTransform, {0, 212}, {250, 60}, RIBBON, 20);
    Text* title =
        Label("Title", cardTransform, {0, 213}, {240, 52}, "FLOPPY HOOPS", FontStyle::Title, 32, 0xFFFFFF);
    Outline* titleOutline = title->gameObject()->AddComponent<Outline>();
    titleOutline->effectColor = Color::Hex(0x9A3F00);
    titleOutline->effectDistance = {2.0f, 2.0f};

    Label("Body", cardTransform, {0, 135}, {256, 84},
          "Tap the left or right side to jump. Drop through the hoop to score!", FontStyle::Body, 18, INK);

    Panel("Preview", cardTransform, {0, 40}, {118, 104}, PREVIEW, 18);
    GameObject* ball = GameObject::CreateUI("Ball", cardTransform);
    ball->rectTransform()->SetAnchoredPosition({0, 40});
    // A sphere of radius 0.5 is one unit across, so this scale makes it 76 canvas units wide,
    // inside the 118 by 104 preview.
    ball->transform()->SetLocalScale({76, 76, 76});
    ball->transform()->SetLocalEulerAngles({20, -30, 0});
    auto ballMaterial = std::make_shared<Material>("Sample ball", Color::Hex(0xFF7A1A));
    ball->AddComponent<MeshRenderer>(Mesh::Sphere(0.5f, 32, 20), ballMaterial);
    Image* tag = Panel("NewTag", cardTransform, {36, 74}, {58, 26}, TAG, 13);
    Label("Label", tag->transform(), {0, 0}, {58, 26}, "NEW", FontStyle::Title, 15, 0xFFFFFF);

    Panel("BarTrack", cardTransform, {0, -50}, {250, 30}, TRACK, 15);
    // Four units smaller than the track on each side, which leaves the track visible as a rim.
    Image* fill = Panel("BarFill", cardTransform, {0, -50}, {242, 22}, FILL, 11);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // Set by hand to agree with the "6 / 10" label below; neither follows the other.
    fill->fillAmount = 0.6f;
    Text* barLabel =
        Label("BarLabel", cardTransform, {0, -50}, {240, 30}, "6 / 10", FontStyle::Title, 18, 0xFFFFFF);
    Shadow* barShadow = barLabel->gameObject()->AddComponent<Shadow>();
    barShadow->effectColor = Color::Hex(0x2E7D32, 0.6f);
    barShadow->effectDistance = {0.0f, -1.5f};

    Text* caption = Label("Caption", cardTransform, {0, -90}, {256, 28},
                          "Best streak: <color=#FF8A30>12</color> baskets", FontStyle::Body, 16, MUTED_INK);

    Panel("ButtonLip", cardTransform, {0, -164}, {200, 64}, BUTTON_LIP, 22);
    Image* face = Panel("PlayButton", cardTransform, {0, -158}, {200, 62}, BUTTON_FACE, 22);
    Button* button = face->gameObject()->AddComponent<Button>();
    Text* play = Label("Label", face->transform(), {0, 1}, {190, 56}, "PLAY", FontStyle::Title, 32, 0xFFFFFF);
    Shadow* playShadow = play->gameObject()->AddComponent<Shadow>();
    playShadow->effectColor = Color::Hex(0x1E7A3A, 0.7f);
    playShadow->effectDistance = {0.0f, -2.0f};

    TapCounter* counter = root->AddComponent<TapCounter>();
    counter->caption = caption;
    // The handler keeps a Ref instead of the raw pointer and checks it on each press, so a press
    // after the counter is gone does nothing.
    button->onClick.Subscribe([counter = Ref<TapCounter>(counter)] {
        if (TapCounter* c = counter.get()) {
            c->Count();
        }
    });
}

} // namespace

// The builder is local to this file, so the scene can be reached only through this registration.
void RegisterUiSampleScene() {
    SceneManager::RegisterScene(UI_SAMPLE_SCENE, BuildUiSample);
}
