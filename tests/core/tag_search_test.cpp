/*
 * Drives tag searches through one world whose state carries over from step to step, so the order
 * of the calls matters. A helper turns the objects found into names, which lets a single
 * comparison check both membership and order. The steps retag objects, switch one off, make a
 * template, instantiate it and destroy an object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/world.h"

namespace {

std::vector<std::string> namesWithTag(const rt::World& w, const char* tag) {
    std::vector<std::string> out;
    for (rt::GameObject* o : w.findAllWithTag(tag)) out.push_back(o->name());
    return out;
}

// Tag searches see active scene objects in creation order, whatever happened to their tags since.
TEST(TagSearch, FollowsTagChangesCopiesTemplatesAndDestruction) {
    rt::Engine engine;
    rt::World& w = engine.world();
    rt::GameObject& a = w.createObject("A");
    rt::GameObject& b = w.createObject("B");
    rt::GameObject& c = w.createObject("C");
    // C is tagged before A, so results in tagging order would read C, A.
    c.setTag("Coin");
    a.setTag("Coin");
    EXPECT_EQ(namesWithTag(w, "Coin"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(w.findWithTag("Coin"), &a);

    b.setTag("Coin");
    a.setTag("Waste");
    EXPECT_EQ(namesWithTag(w, "Coin"), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(namesWithTag(w, "Waste"), std::vector<std::string>{"A"});
    EXPECT_EQ(namesWithTag(w, "Untagged"), std::vector<std::string>{});

    b.setActive(false);
    EXPECT_EQ(w.findWithTag("Coin"), &c);
    b.setActive(true);

    rt::GameObject& kept = w.createObject("Kept");
    w.createObject("Inner", &kept).setTag("Coin");
    rt::TemplateRef t = w.makeTemplate(kept);
    EXPECT_EQ(namesWithTag(w, "Coin"), (std::vector<std::string>{"B", "C"})) << "templates are not searched";
    w.instantiate(t);
    EXPECT_EQ(namesWithTag(w, "Coin"), (std::vector<std::string>{"B", "C", "Inner"}));
    // Kept was never given a tag, so a new object starts as "Untagged"; the single match is the
    // instance, not the template.
    EXPECT_EQ(namesWithTag(w, "Untagged"), std::vector<std::string>{"Kept"});

    w.destroy(b);
    EXPECT_EQ(namesWithTag(w, "Coin"), (std::vector<std::string>{"B", "C", "Inner"}))
        << "until the frame ends";
    // Destruction takes two steps: B stays searchable after destroy() until this flush removes it.
    w.flushDestroyed();
    EXPECT_EQ(namesWithTag(w, "Coin"), (std::vector<std::string>{"C", "Inner"}));
    EXPECT_EQ(w.findWithTag("Nothing"), nullptr);
}

} // namespace
