/*
 * Presses buttons whose bindings name a target object, a class, an operation and an argument, and
 * checks what ran and what was logged. The UiProbe component records the operations that reach it
 * as text, so a test compares its `calls` with the expected list. Bindings are built in code
 * through `bind` or read from scene text by the loader; a bad one in code fails at the press,
 * while a malformed one in a scene fails the load.
 */
#include <gtest/gtest.h>

#include "content/scene_loader.h"
#include "platform/ui/button.h"
#include "ui_probe.h"

namespace {

// Stores a reference to the object, not to a component; the class is given by name and looked up
// on press.
rt::ButtonBinding bind(rt::GameObject& target, std::string cls, std::string op, rt::Value arg = {}) {
    return rt::ButtonBinding{target.ref(), std::move(cls), std::move(op), std::move(arg)};
}

class Buttons : public UiTest {
protected:
    Buttons() {
        auto& o = make("Target");
        probe = &o.addComponent<UiProbe>();
        auto& b = make("Button");
        button = &b.addComponent<rt::Button>();
        // Two bindings with different results, "Ping" and "Take 3", so a wrong order would show.
        button->onClick = {bind(o, "UiProbe", "Ping"), bind(o, "UiProbe", "Take", 3)};
    }
    // Both point to components in the fixture's world and are valid only while their objects
    // exist.
    UiProbe* probe;
    rt::Button* button;
};

} // namespace

TEST_F(Buttons, PressRunsBindingsInOrder) {
    button->Press();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Take 3"}));
    EXPECT_TRUE(log().empty());
}

TEST_F(Buttons, PressOnHiddenDisabledOrNonInteractableButtonRunsNothing) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so a case gets the
        // objects it spoils as parameters.
        void (*spoil)(rt::Button&, rt::GameObject& parent);
    };
    const Case cases[] = {
        {"hidden itself", [](rt::Button& b, rt::GameObject&) { b.gameObject().setActive(false); }},
        {"parent hidden", [](rt::Button&, rt::GameObject& p) { p.setActive(false); }},
        {"not interactable", [](rt::Button& b, rt::GameObject&) { b.interactable = false; }},
        {"disabled", [](rt::Button& b, rt::GameObject&) { b.setEnabled(false); }},
    };
    auto& parent = make("Panel");
    // The button has to sit under the panel, or hiding the panel would not affect it.
    button->gameObject().setParent(&parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(*button, parent);
        button->Press();
        EXPECT_TRUE(probe->calls.empty());
        EXPECT_TRUE(logged(rt::LogLevel::Warning));
        // Undoes all four kinds of spoiling whatever the case was, so the next one starts from a
        // button that can be pressed.
        parent.setActive(true);
        button->gameObject().setActive(true);
        button->interactable = true;
        button->setEnabled(true);
    }
}

TEST_F(Buttons, PlatformOperationsAreBindable) {
    auto& panel = make("Panel");
    auto& other = make("Other");
    auto& otherButton = other.addComponent<rt::Button>();
    // Neither target has a UiProbe: "GameObject" operations act on the object itself, and "Button"
    // ones on its component.
    button->onClick = {bind(panel, "GameObject", "SetActive", false),
                       bind(other, "Button", "SetInteractable", false)};
    button->Press();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(otherButton.interactable);
}

TEST_F(Buttons, AFailingBindingLogsAnErrorAndTheRestStillRun) {
    auto& target = probe->gameObject();
    auto& gone = make("Gone");
    // The reference is taken while the object exists and outlives it, which is how a binding comes
    // to have a missing target.
    rt::ObjectRef goneRef = gone.ref();
    engine.world().destroy(gone);
    // Lets the world finish the destruction without any time passing.
    engine.frame(0);
    struct Case {
        const char* name;
        rt::ButtonBinding binding;
    };
    const Case cases[] = {
        {"missing target", rt::ButtonBinding{goneRef, "UiProbe", "Ping", {}}},
        {"class not on target", bind(target, "Button", "Press")},
        {"unknown operation", bind(target, "UiProbe", "Pong")},
        {"wrong argument", bind(target, "UiProbe", "Take", "three")},
        {"missing argument", bind(target, "UiProbe", "Take")},
        {"operation fails", bind(target, "UiProbe", "Fail")},
        {"object operation unknown", bind(target, "GameObject", "Destroy")},
        {"object operation wrong argument", bind(target, "GameObject", "SetActive", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->calls.clear();
        // The failing binding comes first, so a recorded "Ping" proves that the press went on
        // after the error.
        button->onClick = {c.binding, bind(target, "UiProbe", "Ping")};
        button->Press();
        EXPECT_EQ(probe->calls, std::vector<std::string>{"Ping"});
        EXPECT_TRUE(logged(rt::LogLevel::Error));
        // Guards the SetActive case: the number 1 must be refused, not converted to a bool, and
        // the unknown "Destroy" must leave the object alone.
        EXPECT_TRUE(target.activeSelf());
    }
}

TEST_F(Buttons, DescribesBindingsForDumps) {
    // The parent matters for the last case, where an object id is printed as the full path,
    // "@Canvas/Label".
    auto& label = make("Label", &make("Canvas"));
    struct Case {
        rt::ButtonBinding binding;
        const char* want;
    };
    const Case cases[] = {
        {bind(label, "UIManager", "PlayGameUI"), "UIManager.PlayGameUI()"},
        {bind(label, "ShopManager", "buy", 2), "ShopManager.buy(2)"},
        {bind(label, "X", "Speed", 0.5f), "X.Speed(0.5)"},
        {bind(label, "X", "Say", "hi"), "X.Say(\"hi\")"},
        {bind(label, "GameObject", "SetActive", true), "GameObject.SetActive(true)"},
        {bind(label, "ChestUI", "GetCoin", label.id()), "ChestUI.GetCoin(@Canvas/Label)"},
    };
    for (const Case& c : cases) EXPECT_EQ(rt::describeBinding(c.binding), c.want);
}

TEST_F(Buttons, SceneFilesGiveBindingsWithObjectAndNumberArguments) {
    // An argument starting with "@" is resolved to an object, so "Name" receives the Buy button
    // itself and records "Name Buy", while 2 stays a number.
    auto report = rt::content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "buttons.json", R"({
      "objects": [
        { "name": "Canvas", "children": [
          { "name": "Shop", "components": [ { "class": "UiProbe" } ] },
          { "name": "Buy", "components": [ { "class": "Button", "fields": { "interactable": true,
              "onClick": [ { "target": "@Canvas/Shop", "class": "UiProbe", "op": "Take", "arg": 2 },
                           { "target": "@Canvas/Shop", "class": "UiProbe", "op": "Name", "arg": "@Canvas/Buy" } ] } } ] } ] } ] })");
    // The message is evaluated only when the check fails, so errors[0] is not read from an empty
    // list.
    ASSERT_TRUE(report.ok()) << report.errors[0];
    auto* loaded = engine.world().findPath("Canvas/Buy")->getComponent<rt::Button>();
    loaded->Press();
    auto* shop = engine.world().findPath("Canvas/Shop")->getComponent<UiProbe>();
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Take 2", "Name Buy"}));
}

TEST_F(Buttons, ABadBindingInASceneFileIsALoadError) {
    struct Case {
        const char* name;
        const char* binding;
    };
    const Case cases[] = {
        {"unknown entry", R"({ "target": "@B", "class": "UiProbe", "op": "Ping", "when": 1 })"},
        {"no class", R"({ "target": "@B", "op": "Ping" })"},
        {"target not found", R"({ "target": "@Nowhere", "class": "UiProbe", "op": "Ping" })"},
        {"not an object", R"("UiProbe.Ping")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the bad binding into an otherwise valid scene, so it is the only possible cause of
        // the failure.
        std::string text = R"({ "objects": [ { "name": "B", "components": [ { "class": "Button", "fields": {
            "onClick": [ )" +
                           std::string(c.binding) + R"( ] } } ] } ] })";
        auto report = rt::content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "bad.json", text);
        ASSERT_FALSE(report.ok());
        EXPECT_NE(report.errors[0].find("bad.json"), std::string::npos) << report.errors[0];
        // A failed load must leave none of its objects in the world, although "B" itself was well
        // formed.
        EXPECT_EQ(engine.world().findPath("B"), nullptr);
    }
}
