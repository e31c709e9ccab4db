/*
 * Plays an ad service inside the game by building house ads out of UI objects. A full-screen ad
 * goes from a Show call to Open, which builds the canvas and puts an AdView on it; the view counts
 * down in Update, reports a reward if there is one and reveals the close button, whose click leads
 * through Close to Finished, which removes the canvas and reports the closing. The root held in
 * adRoot doubles as the "an ad is showing" state. An interstitial needs a fresh load before each
 * showing, and a banner is loaded hidden and displayed separately.
 */
#include "engine/platform/LocalAdProvider.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Above every screen of the game.
constexpr int AD_SORTING_ORDER = 1000;

GameObject* Element(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::CreateUI(name, parent);
    object->rectTransform()->SetSizeDelta(size);
    object->rectTransform()->SetAnchoredPosition(position);
    return object;
}

Image* Rounded(const std::string& name, Transform* parent, Vector2 position, Vector2 size, unsigned color,
               float radius) {
    Image* image = Element(name, parent, position, size)->AddComponent<Image>();
    // Slicing keeps the corners at their radius while the middle stretches, so the shape holds at
    // any size. A radius of half the side gives a disc: the close button is 48 by 48 with radius
    // 24.
    image->sprite = Sprite::RoundedRect(radius);
    image->type = Image::Type::Sliced;
    image->color = Color::Hex(color);
    return image;
}

Text* Words(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
            const std::string& text, FontStyle font, float fontSize, unsigned color) {
    Text* label = Element(name, parent, position, size)->AddComponent<Text>();
    label->text = text;
    label->font = font;
    label->fontSize = fontSize;
    label->color = Color::Hex(color);
    label->alignment = TextAnchor::MiddleCenter;
    // Labels let clicks through, so the "X" on the close button does not take the press meant for
    // the button beneath it.
    label->raycastTarget = false;
    return label;
}

GameObject* CanvasRoot(const std::string& name) {
    GameObject* root = GameObject::CreateUI(name);
    // The canvas outlives a scene change; otherwise a change during the countdown would take the
    // ad away before its reward and closing were reported.
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = AD_SORTING_ORDER;
    return root;
}

} // namespace

// Runs one shown ad: its countdown, its reward and its close button.
class LocalAdProvider::AdView : public Component {
public:
    LocalAdProvider* provider = nullptr;
    // Shared with the provider, whose destructor sets it to false. The raw `provider` pointer
    // stays non-null after that, so this flag has to be read before each use of the pointer.
    std::shared_ptr<bool> providerAlive;
    bool rewarded = false;
    float length = 5.0f;
    float elapsed = 0.0f;
    // Set once the countdown has ended. It stops Update, which keeps the reward to a single
    // report, and it is what allows Close to act.
    bool counted = false;
    bool closed = false;
    Ref<Text> countdown;
    Ref<GameObject> close;

    void Update() override {
        if (counted) {
            return;
        }
        elapsed += Time::deltaTime();
        float left = std::max(0.0f, length - elapsed);
        if (Text* text = countdown.get()) {
            // Rounded up, so the count starts at the full length and does not read 0 while time
            // remains: with 5 seconds, 0.3 elapsed leaves 4.7 and shows 5, and 4.2 elapsed leaves
            // 0.8 and shows 1.
            int seconds = static_cast<int>(std::ceil(left));
            text->text =
                rewarded ? "Reward in " + std::to_string(seconds) : "Close in " + std::to_string(seconds);
        }
        if (left <= 0.0f) {
            counted = true;
            if (Text* text = countdown.get()) {
                text->text = rewarded ? "Reward earned!" : "Thanks for watching";
            }
            if (GameObject* button = close.get()) {
                button->SetActive(true);
            }
            // The reward is reported when the count ends, not when the ad is closed, so a game
            // hears "rewarded" before "closed". The button is already active by now.
            if (rewarded && provider && *providerAlive && provider->callbacks.rewardedVideoRewarded) {
                provider->callbacks.rewardedVideoRewarded();
            }
        }
    }

    void Close() {
        // A close before the end of the count is ignored, and so is a second one, so Finished runs
        // at most once for each view.
        if (closed || !counted) {
            return;
        }
        closed = true;
        if (provider && *providerAlive) {
            provider->Finished(rewarded, counted);
        }
    }
};

LocalAdProvider::LocalAdProvider(AdFill fill, std::vector<HouseAd> ads)
    : fill(fill), ads(std::move(ads)), alive(std::make_shared<bool>(true)) {}

// The flag is cleared before the canvases are destroyed, so a view that still runs afterwards
// finds it false and leaves the provider alone.
LocalAdProvider::~LocalAdProvider() {
    *alive = false;
    if (GameObject* root = adRoot.get()) {
        Destroy(root);
    }
    if (GameObject* strip = banner.get()) {
        Destroy(strip);
    }
}

void LocalAdProvider::Init(const std::string& appKey, const std::string& adUnits) {
    initialised = true;
    // The key is the service's business and stays out of the log.
    (void)appKey;
    Log::Message("ads: local house ads started for " + adUnits);
}

// Only a failure is reported through a callback; after a success the game learns of the loaded ad
// by asking IsInterstitialReady. With AdFill::Fail the load succeeds too, since that mode fails at
// the showing.
void LocalAdProvider::LoadInterstitial() {
    if (fill == AdFill::None) {
        interstitialLoaded = false;
        if (callbacks.interstitialLoadFailed) {
            callbacks.interstitialLoadFailed();
        }
        return;
    }
    interstitialLoaded = true;
}

bool LocalAdProvider::IsInterstitialReady() const {
    return fill != AdFill::None && interstitialLoaded && !IsShowing();
}

bool LocalAdProvider::IsRewardedVideoAvailable() const {
    return fill != AdFill::None && !IsShowing();
}

void LocalAdProvider::ShowInterstitial(const std::string& placement) {
    // AdFill::None ends here as well, because LoadInterstitial never sets the loaded flag in that
    // mode. A failed showing under AdFill::Fail leaves the flag set, so the ad goes on reporting
    // ready.
    if (fill == AdFill::Fail || !interstitialLoaded) {
        if (callbacks.interstitialShowFailed) {
            callbacks.interstitialShowFailed();
        }
        return;
    }
    // One load pays for one showing; the next interstitial needs another LoadInterstitial.
    interstitialLoaded = false;
    Open(false, placement);
}

void LocalAdProvider::ShowRewardedVideo(const std::string& placement) {
    // Rewarded videos have no load step, so the fill mode alone decides: both None and Fail report
    // a failed showing.
    if (fill != AdFill::Ready) {
        if (callbacks.rewardedVideoShowFailed) {
            callbacks.rewardedVideoShowFailed();
        }
        return;
    }
    Open(true, placement);
}

bool LocalAdProvider::IsShowing() const {
    return adRoot.get() != nullptr;
}

GameObject* LocalAdProvider::shownAd() const {
    return adRoot.get();
}

// A banner that is loaded but not yet displayed exists as an inactive object and counts as not
// shown.
bool LocalAdProvider::bannerShown() const {
    GameObject* strip = banner.get();
    return strip && strip->activeSelf();
}

void LocalAdProvider::Open(bool rewarded, const std::string& placement) {
    GameObject* root = CanvasRoot("HouseAd");
    adRoot = root;
    Transform* t = root->transform();
    Image* backdrop = Element("Backdrop", t, {}, {})->AddComponent<Image>();
    // Anchored to opposite corners with no extra size, the backdrop covers the whole canvas at any
    // resolution.
    backdrop->rectTransform()->SetAnchors({0, 0}, {1, 1});
    backdrop->rectTransform()->SetSizeDelta({0, 0});
    backdrop->color = Color::Hex(0x0B1230, 0.94f);

    Image* card = Rounded("Card", t, {0, 10}, {312, 500}, 0xFFF8EC, 26);
    Transform* c = card->transform();
    Image* chip = Rounded("AdLabel", c, {-122, 222}, {48, 28}, 0xFFC93C, 10);
    Words("Text", chip->transform(), {0, 0}, {48, 28}, "AD", FontStyle::Title, 18, 0x34435E);
    Words("Placement", c, {40, 222}, {200, 24}, "House ad: " + placement, FontStyle::Body, 13, 0x7A8499);

    // Interstitials and rewarded videos share one rotation: three ads come up as 0, 1, 2, 0. The
    // empty check comes first because a remainder by zero is undefined; without ads, the fallback
    // colour and headline below are used.
    const HouseAd* ad = ads.empty() ? nullptr : &ads[nextAd++ % ads.size()];
    Image* frame = Rounded("PictureFrame", c, {0, 70}, {240, 240}, 0x1D2B53, 22);
    RawImage* picture = Element("Picture", frame->transform(), {0, 0}, {200, 200})->AddComponent<RawImage>();
    picture->raycastTarget = false;
    if (ad && ad->picture) {
        picture->texture = ad->picture;
    } else {
        picture->color = Color::Hex(0x3FA9F5);
    }
    Words("Headline", c, {0, -88}, {290, 44}, ad ? ad->headline : "FLOPPY HOOPS", FontStyle::Title, 28,
          0x34435E);
    Words("Line", c, {0, -128}, {280, 40}, ad ? ad->line : "", FontStyle::Body, 16, 0x7A8499);
    Text* countdown = Words("Countdown", c, {0, -196}, {280, 32}, "", FontStyle::Title, 20, 0xFF8A30);

    Image* closeFace = Rounded("Close", c, {136, 230}, {48, 48}, 0x34435E, 24);
    Words("Text", closeFace->transform(), {0, 1}, {48, 48}, "X", FontStyle::Title, 24, 0xFFFFFF);
    Button* closeButton = closeFace->gameObject()->AddComponent<Button>();
    // Hidden until the view's count ends; AdView::Update activates it.
    closeFace->gameObject()->SetActive(false);

    AdView* view = root->AddComponent<AdView>();
    view->provider = this;
    view->providerAlive = alive;
    view->rewarded = rewarded;
    // The length is copied at opening, so changing the provider's seconds affects the next ad and
    // not the one on screen.
    view->length = rewarded ? rewardedSeconds : interstitialSeconds;
    view->countdown = countdown;
    view->close = closeFace->gameObject();
    // The click handler holds a Ref and looks the view up at click time, so it does nothing once
    // the view is gone.
    Ref<AdView> viewRef(view);
    closeButton->onClick.Subscribe([viewRef] {
        if (AdView* shown = viewRef.get()) {
            shown->Close();
        }
    });

    // Reported last, when adRoot is set and the view is complete, so a handler that asks IsShowing
    // gets true.
    if (rewarded) {
        if (callbacks.rewardedVideoOpened) {
            callbacks.rewardedVideoOpened();
        }
    } else if (callbacks.interstitialOpened) {
        callbacks.interstitialOpened();
    }
}

void LocalAdProvider::Finished(bool rewarded, bool) {
    if (GameObject* root = adRoot.get()) {
        Destroy(root);
    }
    // Cleared before the callbacks, so a handler that asks IsShowing or IsRewardedVideoAvailable
    // at closing no longer finds this ad in the way.
    adRoot = nullptr;
    if (rewarded) {
        if (callbacks.rewardedVideoClosed) {
            callbacks.rewardedVideoClosed();
        }
    } else if (callbacks.interstitialClosed) {
        callbacks.interstitialClosed();
    }
}

void LocalAdProvider::LoadBanner(const std::string& placement) {
    // One banner at a time: loading again while one exists changes nothing and reports nothing.
    // DestroyBanner makes room for a new one.
    if (banner.get()) {
        return;
    }
    GameObject* root = CanvasRoot("HouseBanner");
    banner = root;
    Image* strip = Element("Strip", root->transform(), {0, 26}, {0, 52})->AddComponent<Image>();
    // The strip spans the full width along the bottom edge. Its height is 52 and its offset 26,
    // half of that, so with a centred pivot its lower edge meets the bottom of the frame.
    strip->rectTransform()->SetAnchors({0, 0}, {1, 0});
    strip->rectTransform()->SetSizeDelta({0, 52});
    strip->rectTransform()->SetAnchoredPosition({0, 26});
    strip->color = Color::Hex(0x111A36, 0.96f);
    Image* chip = Rounded("AdLabel", strip->transform(), {-150, 0}, {36, 22}, 0xFFC93C, 8);
    Words("Text", chip->transform(), {0, 0}, {36, 22}, "AD", FontStyle::Title, 14, 0x34435E);
    // The banner always takes the first ad and leaves the full-screen rotation where it was.
    const HouseAd* ad = ads.empty() ? nullptr : &ads[0];
    Words("Line", strip->transform(), {16, 0}, {280, 40}, ad ? ad->headline : "FLOPPY HOOPS",
          FontStyle::Title, 16, 0xFFFFFF);
    // Loading only prepares the strip; DisplayBanner turns it on. Without a loaded banner
    // DisplayBanner does nothing.
    root->SetActive(false);
    Log::Message("ads: banner loaded for " + placement);
    if (callbacks.bannerLoaded) {
        callbacks.bannerLoaded();
    }
}

void LocalAdProvider::DisplayBanner() {
    if (GameObject* strip = banner.get()) {
        strip->SetActive(true);
    }
}

void LocalAdProvider::DestroyBanner() {
    if (GameObject* strip = banner.get()) {
        Destroy(strip);
    }
    // Emptied at once, so a LoadBanner that follows directly builds a new strip.
    banner = nullptr;
}

} // namespace engine
