/*
 * Exercises the scene graph through its public calls: looking objects up, reparenting, copying
 * hierarchies, building from prefabs, switching scenes and finding components by type. Each test
 * makes its own TestWorld first and creates its objects after it. The helper types at the top give
 * the copy and lookup tests something to work on: Slot carries references and a wake counter,
 * while Numbered stamps out many distinct component classes. Misuse is checked in pairs, first
 * that the engine asserts, then that the call still leaves a usable result behind.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/EngineAsserts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <utility>

using namespace engine;

namespace {

// Holds references inside and outside its own hierarchy, as a screen's bar or slot does.
class Slot : public Component {
public:
    // The copy test points icon and sibling at objects below the copied root and outside at an
    // object beyond it, so both remapped and kept references are covered.
    Ref<Transform> icon;
    Ref<Slot> sibling;
    Ref<GameObject> outside;
    int value = 0;
    // A plain member, so a copy takes over its value before waking: an original that woke once
    // gives a copy that reads 1 + 1 = 2.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

// An interface that is not a component, as the pointer handlers are: its part sits after the component
// part, so a cast moves the pointer.
class Listener {
public:
    virtual ~Listener() = default;
    virtual int Heard() const = 0;
};

class Widget : public Component {};

// More kinds than the lookups keep per type asked for, half of them listeners and widgets.
template <int N> class Numbered : public std::conditional_t<N % 2 == 0, Widget, Component>, public Listener {
public:
    int Heard() const override { return N; }
};

// The fold over the comma operator runs left to right, so Numbered<0> is added first and
// Numbered<N-1> last. The lookup test relies on that order when it compares Heard() with the
// position in the list.
template <int... N> void AddNumbered(GameObject* object, std::integer_sequence<int, N...>) {
    (object->AddComponent<Numbered<N>>(), ...);
}

// Compares with a small tolerance because poses pass through float rotations, where a 90 degree
// turn rarely comes out exact.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST(SceneGraph, FindsByChildPathAndByNameAmongActiveObjects) {
    TestWorld world;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* group = GameObject::Create("TutorialGroup", canvas->transform());
    GameObject* hand = GameObject::Create("Hand", group->transform());
    EXPECT_EQ(canvas->transform()->Find("TutorialGroup/Hand"), hand->transform());
    EXPECT_EQ(canvas->transform()->Find("TutorialGroup/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("Hand"), hand);
    // Only the parent is switched off. Hand itself is untouched, yet it must count as inactive
    // because an ancestor is.
    group->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hand"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(canvas->transform()->Find("TutorialGroup/Hand"), hand->transform())
        << "paths find inactive ones";
}

TEST(SceneGraph, ReparentingKeepsTheWorldPoseWhenAsked) {
    TestWorld world;
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({10, 2, 0});
    // Keeping the world pose means solving for the local one: (10, 2, 0) less A's position is (0,
    // 2, 0), turned back by 90 degrees it is (2, 0, 0), and divided by the scale of 2 it is (1, 0,
    // 0).
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {10, 2, 0});
    ExpectNear(b->transform()->localPosition(), {1, 0, 0});
    GameObject* c = GameObject::Create("C");
    c->transform()->SetLocalPosition({1, 0, 0});
    // The opposite case: the local position stays (1, 0, 0) and the world position follows from A.
    // Scaled it is (2, 0, 0), turned (0, 2, 0), and moved by A's position (10, 2, 0).
    c->transform()->SetParent(a->transform(), false);
    ExpectNear(c->transform()->position(), {10, 2, 0});
    ExpectNear(a->transform()->InverseTransformPoint(c->transform()->position()), {1, 0, 0});
}

TEST(SceneGraph, InstantiateCopiesAHierarchyAndRemapsReferencesInsideIt) {
    TestWorld world;
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    GameObject* bar = GameObject::Create("Bar");
    GameObject* icon = GameObject::Create("Icon", bar->transform());
    icon->transform()->SetLocalPosition({0, 3, 0});
    Slot* first = bar->AddComponent<Slot>();
    Slot* second = icon->AddComponent<Slot>();
    first->icon = icon->transform();
    first->sibling = second;
    first->outside = elsewhere;
    first->value = 7;

    // The new parent is also the target of the outside reference. That must not make it part of
    // the copied hierarchy, which begins at Bar.
    GameObject* copy = Instantiate(*bar, elsewhere->transform());
    ASSERT_NE(copy, nullptr);
    Slot* copied = copy->GetComponent<Slot>();
    ASSERT_NE(copied, nullptr);
    Transform* copiedIcon = copy->transform()->Find("Icon");
    ASSERT_NE(copiedIcon, nullptr);
    EXPECT_NE(copiedIcon, icon->transform());
    EXPECT_EQ(copied->icon.get(), copiedIcon) << "a reference inside the copied hierarchy points to the copy";
    // Component references are remapped like transform references: the sibling must be the Slot on
    // the copied icon, not the one on the original.
    EXPECT_EQ(copied->sibling.get(), copiedIcon->gameObject()->GetComponent<Slot>());
    EXPECT_EQ(copied->outside.get(), elsewhere) << "a reference outside stays";
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(copied->awakes, 2) << "the copy takes the original's count, then wakes once itself";
    EXPECT_EQ(first->icon.get(), icon->transform()) << "the original is untouched";
    ExpectNear(copiedIcon->localPosition(), {0, 3, 0});
    EXPECT_EQ(copy->transform()->parent(), elsewhere->transform());
}

TEST(SceneGraph, PrefabsBuildFreshHierarchiesWhoseComponentsWakeAfterTheBuild) {
    TestWorld world;
    // The builder makes the hierarchy under the given parent and returns its root. Checks inside
    // it run during the build, which is the only time the not yet woken state can be seen.
    Prefab prefab("Diamond", [](Transform* parent) {
        GameObject* root = GameObject::Create("Diamond", parent);
        Slot* slot = root->AddComponent<Slot>();
        EXPECT_EQ(slot->awakes, 0) << "Awake waits until the template is built";
        slot->value = 3;
        GameObject::Create("Sparkle", root->transform());
        return root;
    });
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_NE(a, nullptr);
    // Two instantiations must give separate objects, so nothing built for one may be handed out
    // again for the other.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Slot>()->awakes, 1);
    EXPECT_NE(a->transform()->Find("Sparkle"), nullptr);
    LogCapture log;
    GameObject* fromEmpty = nullptr;
    EXPECT_ENGINE_ASSERT(fromEmpty = Instantiate(Prefab{}));
    EXPECT_EQ(fromEmpty, nullptr);
    EXPECT_TRUE(log.Contains("empty template"));
}

TEST(SceneGraph, LoadingASceneKeepsOnlyObjectsMarkedToSurvive) {
    TestWorld world;
    // Asks for the next scene from inside a frame, the case where tearing down objects at once
    // would pull them from under the running update.
    struct Loader : Component {
        void Update() override {
            SceneManager::LoadScene("Second");
            // The load waits for the end of the frame, so this frame's objects still stand.
            EXPECT_NE(GameObject::Find("Level"), nullptr);
        }
    };
    SceneManager::RegisterScene("First", [] {
        GameObject::Create("Level");
        GameObject* keeper = GameObject::Create("Keeper");
        DontDestroyOnLoad(keeper);
        // The child is not marked itself; it has to survive because its parent is.
        GameObject::Create("KeeperChild", keeper->transform());
    });
    SceneManager::RegisterScene("Second", [] { GameObject::Create("Other"); });
    SceneManager::LoadScene("First");
    // Made after First is loaded, so that load cannot sweep it away. It is not marked to survive,
    // so the load of Second must remove it.
    GameObject* loader = GameObject::Create("Loader");
    loader->AddComponent<Loader>();
    // One step is enough: Update requests Second, and the switch happens at the end of the same
    // frame.
    world.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);

    LogCapture log;
    // Starts as true so that the check below proves the call really returned false.
    bool loaded = true;
    EXPECT_ENGINE_ASSERT(loaded = SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.Contains("scene Nowhere is not registered"));
    // A refused load must leave the current scene active.
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
}

TEST(SceneGraph, MisusesAreAssertedInDebugAndFallBackSoftly) {
    TestWorld world;
    GameObject* object = GameObject::Create("Thing");
    LogCapture log;
    // A layer of 32 is refused and the object keeps the 0 it had, rather than a clamped or wrapped
    // value.
    EXPECT_ENGINE_ASSERT(object->SetLayer(32));
    EXPECT_EQ(object->layer(), 0);
    // A transform cannot be destroyed on its own, and the attempt must not take the object with
    // it.
    EXPECT_ENGINE_ASSERT(engine::Destroy(static_cast<Component*>(object->transform())));
    EXPECT_TRUE(object->alive());
    EXPECT_ENGINE_ASSERT(DontDestroyOnLoad(nullptr));
    // An empty builder is refused at registration, so the name must not show up as a known scene.
    EXPECT_ENGINE_ASSERT(SceneManager::RegisterScene("Hollow", {}));
    EXPECT_FALSE(SceneManager::HasScene("Hollow"));
    GameObject* gone = GameObject::Create("Gone");
    // No step runs after this, and the lines below still use the pointer, so they count on the
    // object's memory outlasting the Destroy call.
    engine::Destroy(gone);
    GameObject* copy = nullptr;
    EXPECT_ENGINE_ASSERT(copy = Instantiate(*gone));
    EXPECT_EQ(copy, nullptr);
    EXPECT_ENGINE_ASSERT(GameObject::Create("Orphan", gone->transform()));
    EXPECT_NE(GameObject::Find("Orphan"), nullptr) << "made a root instead";
}

// Lookups by a base class or an interface find the same components, at the same addresses, as a
// dynamic_cast of each, however many kinds of component they meet and in whatever order.
TEST(SceneGraph, ComponentLookupsByBaseOrInterfaceMatchADynamicCastOfEach) {
    TestWorld world;
    // All 48 kinds are listeners, and the 24 with even numbers are widgets too.
    constexpr int KINDS = 48;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    AddNumbered(root, std::make_integer_sequence<int, KINDS>{});
    AddNumbered(child, std::make_integer_sequence<int, KINDS>{});
    // Only the child gets a Slot, so finding it from the root proves a search downwards, while a
    // plain lookup on the root must find nothing.
    child->AddComponent<Slot>();
    // The second pass repeats the same questions, so answers remembered from the first are held to
    // the same result.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first lookups" : "kept lookups");
        std::vector<Listener*> listeners = root->GetComponents<Listener>();
        std::vector<Widget*> widgets = root->GetComponents<Widget>();
        ASSERT_EQ(listeners.size(), static_cast<std::size_t>(KINDS));
        ASSERT_EQ(widgets.size(), static_cast<std::size_t>(KINDS / 2));
        // Each index moves on only when its cast succeeds. Components of neither kind, such as the
        // transform, are stepped over without shifting the comparison.
        std::size_t listener = 0, widget = 0;
        for (const auto& component : root->components()) {
            if (auto* expected = dynamic_cast<Listener*>(component.get())) {
                EXPECT_EQ(listeners[listener], expected);
                EXPECT_EQ(listeners[listener]->Heard(), static_cast<int>(listener));
                ++listener;
            }
            if (auto* expected = dynamic_cast<Widget*>(component.get())) {
                EXPECT_EQ(widgets[widget++], expected);
            }
        }
        // The root's own components count as well as the child's: 48 + 48 = 96.
        EXPECT_EQ(root->GetComponentsInChildren<Listener>().size(), static_cast<std::size_t>(2 * KINDS));
        EXPECT_EQ(root->GetComponentInChildren<Slot>(), child->GetComponent<Slot>());
        EXPECT_EQ(root->GetComponent<Slot>(), nullptr);
        EXPECT_EQ(child->GetComponentInParent<Numbered<7>>()->Heard(), 7);
        // Every component matches this type, so the answer shows the order: the transform comes
        // before the added ones.
        EXPECT_EQ(root->GetComponent<Component>(), root->transform());
    }
}
