/*
 * Turns a flat list of nodes into a tree of interface objects. BuildScreen makes a root that fills
 * its parent, then BuildInto walks the nodes in order, finds a parent by the path before the last
 * slash, and calls Make to create the object and place it. Each result is stored in Built under
 * its full path, which is how later nodes and callers find it. A parent therefore has to come
 * before its children in the list.
 */
#include "content/UiBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace ui {

namespace {

// How far the lip of a button shows under its face, in canvas units.
constexpr float LIP_DEPTH = 6.0f;

// "A/B/C" gives "C"; a path without a slash is returned whole.
std::string LastName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "A/B/C" gives "A/B". A path without a slash gives an empty view, which BuildInto takes to mean
// the root.
std::string_view ParentPath(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

void SoftShadow(GameObject* object, float depth) {
    Shadow* shadow = object->AddComponent<Shadow>();
    shadow->effectColor = Color::Hex(0x0B1230, 0.28f);
    shadow->effectDistance = {0.0f, -depth};
}

// Set the font size first: the offset is 7 percent of it, at least 1, so size 40 drops the shadow
// by 2.8 and size 10 by 1.
void TextShadow(Text* text) {
    Shadow* shadow = text->gameObject()->AddComponent<Shadow>();
    shadow->effectColor = Color::Hex(0x0B1230, 0.45f);
    shadow->effectDistance = {0.0f, -std::max(1.0f, text->fontSize * 0.07f)};
}

} // namespace

// The named faces must be different colours, since equal case values do not compile.
unsigned LipOf(unsigned face) {
    switch (face) {
    case palette::GREEN:
        return palette::GREEN_LIP;
    case palette::ORANGE:
        return palette::ORANGE_LIP;
    case palette::BLUE:
        return palette::BLUE_LIP;
    case palette::RED:
        return palette::RED_LIP;
    case palette::PURPLE:
        return palette::PURPLE_LIP;
    case palette::GOLD:
        return palette::GOLD_DEEP;
    default:
        break;
    }
    // Any other face: the same hue, about a quarter darker.
    auto darker = [](unsigned channel) { return channel * 3 / 4; };
    // Channels are scaled apart, so none borrows bits from the next. 0xFF becomes 255 * 3 / 4 =
    // 191.
    return darker((face >> 16) & 0xFF) << 16 | darker((face >> 8) & 0xFF) << 8 | darker(face & 0xFF);
}

// The anchors stay as CreateUI leaves them; Make changes them afterwards for nodes that ask for
// it.
GameObject* Element(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::CreateUI(name, parent);
    object->rectTransform()->SetSizeDelta(size);
    object->rectTransform()->SetAnchoredPosition(position);
    return object;
}

Image* Panel(const std::string& name, Transform* parent, Vector2 position, Vector2 size, unsigned color,
             float radius, bool shadow) {
    Image* image = Element(name, parent, position, size)->AddComponent<Image>();
    image->sprite = Sprite::RoundedRect(radius);
    image->type = Image::Type::Sliced;
    image->color = Color::Hex(color);
    if (shadow) {
        // The drop is 4 percent of the height, held between 3 and 8: a panel 50 high gets 3, one
        // 100 high gets 4 and one 300 high gets 8.
        SoftShadow(image->gameObject(), std::clamp(size.y * 0.04f, 3.0f, 8.0f));
    }
    return image;
}

Text* Label(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
            const std::string& text, FontStyle font, float fontSize, unsigned color, TextAnchor alignment) {
    Text* label = Element(name, parent, position, size)->AddComponent<Text>();
    label->text = text;
    label->font = font;
    label->fontSize = fontSize;
    label->color = Color::Hex(color);
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

// The lip is the outer object and carries the Button; the face and the text are its children. The
// face is 6 units shorter and moved up by 3, so the top edges meet and the lip shows below. At
// height 60 the lip runs from -30 to 30 and the face from -24 to 30.
Button* PushButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size, unsigned color,
                   const std::string& caption, float fontSize, float radius) {
    Image* lip = Panel(name, parent, position, size, LipOf(color), radius, true);
    Image* face = Panel("Face", lip->transform(), {0.0f, LIP_DEPTH * 0.5f}, {size.x, size.y - LIP_DEPTH},
                        color, radius, false);
    face->raycastTarget = false;
    Text* text =
        Label("Text", lip->transform(), {0.0f, LIP_DEPTH * 0.5f}, {size.x - 16.0f, size.y - LIP_DEPTH},
              caption, FontStyle::Title, fontSize, palette::WHITE);
    TextShadow(text);
    Button* button = lip->gameObject()->AddComponent<Button>();
    // The button's graphic is the face, although the component sits on the lip.
    button->targetGraphic = face;
    return button;
}

// Every case must set object, because the placement after the switch uses it without a check. A
// new Kind needs its own case here.
GameObject* Make(Transform* parent, const Node& node) {
    std::string name = LastName(node.path);
    GameObject* object = nullptr;
    switch (node.kind) {
    case Kind::Group:
        object = Element(name, parent, node.position, node.size);
        break;
    case Kind::Panel:
    case Kind::Flat: {
        Image* image =
            Panel(name, parent, node.position, node.size, node.color, node.radius, node.kind == Kind::Panel);
        // Panel takes a colour without alpha, so the node's alpha is put in afterwards.
        image->color.a = node.alpha;
        object = image->gameObject();
        break;
    }
    case Kind::Image: {
        Image* image = Element(name, parent, node.position, node.size)->AddComponent<Image>();
        image->color = Color::Hex(node.color, node.alpha);
        image->preserveAspect = true;
        image->raycastTarget = false;
        object = image->gameObject();
        break;
    }
    case Kind::Picture: {
        RawImage* picture = Element(name, parent, node.position, node.size)->AddComponent<RawImage>();
        picture->color = Color::Hex(node.color, node.alpha);
        picture->raycastTarget = false;
        object = picture->gameObject();
        break;
    }
    case Kind::Bar: {
        Image* bar = Panel(name, parent, node.position, node.size, node.color, node.radius, false);
        // Replaces the Sliced type that Panel has just set, so this has to come after it.
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillAmount = node.fill;
        bar->raycastTarget = false;
        object = bar->gameObject();
        break;
    }
    case Kind::Title:
    case Kind::Label: {
        bool title = node.kind == Kind::Title;
        Text* text = Label(name, parent, node.position, node.size, std::string(node.text),
                           title ? FontStyle::Title : FontStyle::Body, node.fontSize, node.color, node.align);
        text->color.a = node.alpha;
        if (title) {
            TextShadow(text);
        }
        object = text->gameObject();
        break;
    }
    case Kind::Button:
        object = PushButton(name, parent, node.position, node.size, node.color, std::string(node.text),
                            node.fontSize, node.radius)
                     ->gameObject();
        break;
    case Kind::RoundButton:
        // The radius is half the shorter side, 30 for 80 by 60, which makes the ends fully round;
        // the node's own radius is not used.
        object = PushButton(name, parent, node.position, node.size, node.color, std::string(node.text),
                            node.fontSize, std::min(node.size.x, node.size.y) * 0.5f)
                     ->gameObject();
        break;
    case Kind::Dim: {
        Image* dim = Element(name, parent, {}, {})->AddComponent<Image>();
        // An alpha of 1 means the usual dimming, DIM_ALPHA; lower values are used as given.
        dim->color = Color::Hex(palette::NIGHT_DEEP, node.alpha < 1.0f ? node.alpha : palette::DIM_ALPHA);
        object = dim->gameObject();
        object->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        object->rectTransform()->SetSizeDelta({0.0f, 0.0f});
        break;
    }
    }
    RectTransform* rect = object->rectTransform();
    if (node.stretch) {
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // With anchors in opposite corners the size is the difference from the parent's: zero
        // fills it, and -40 leaves 20 free on each side. A size of exactly 100 by 100 counts as
        // not given and becomes zero.
        rect->SetSizeDelta(node.size.x == 100.0f && node.size.y == 100.0f ? Vector2{} : node.size);
        rect->SetAnchoredPosition(node.position);
    } else if (node.anchor.x != 0.5f || node.anchor.y != 0.5f) {
        rect->SetAnchors(node.anchor, node.anchor);
        // Set again because the position is measured from the anchors, which have just moved.
        rect->SetAnchoredPosition(node.position);
    }
    return object;
}

void BuildInto(Built& built, GameObject* root, std::span<const Node> nodes) {
    for (const Node& node : nodes) {
        std::string_view parentPath = ParentPath(node.path);
        GameObject* parent = parentPath.empty() ? root : built.object(parentPath);
        if (!parent) {
            Log::Error("screen " + root->name() + ": " + std::string(node.path) + " comes before its parent");
            // A missing parent is logged and the node hung on the root, so the rest of the screen
            // still gets built.
            parent = root;
        }
        // A repeated path replaces the entry: both objects stay in the tree, but lookups by that
        // path give the later one.
        built.objects[std::string(node.path)] = Make(parent->transform(), node);
    }
}

Built BuildScreen(std::string_view name, Transform* parent, std::span<const Node> nodes) {
    Built built;
    // The root must be set before BuildInto runs, because Built::object searches from it when a
    // path is not in the map.
    built.root = GameObject::CreateUI(std::string(name), parent);
    built.root->rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    built.root->rectTransform()->SetSizeDelta({0.0f, 0.0f});
    BuildInto(built, built.root, nodes);
    return built;
}

// Looks among the built nodes first, then searches the tree under the root. The second step is for
// objects that no node describes, such as the Face and Text inside a button. Returns null when
// neither finds the path, so callers must check.
GameObject* Built::object(std::string_view path) const {
    auto found = objects.find(path);
    if (found != objects.end()) {
        return found->second;
    }
    if (!root) {
        return nullptr;
    }
    Transform* child = root->transform()->Find(path);
    return child ? child->gameObject() : nullptr;
}

Transform* Built::transform(std::string_view path) const {
    GameObject* found = object(path);
    return found ? found->transform() : nullptr;
}

} // namespace ui
