/*
 * Checks that sliders, images and canvas groups keep their numbers in range, whether set through a
 * method or through a field looked up by name. The tables include NaN and infinity, which a
 * careless comparison could let through. The last test checks how group alphas combine from parent
 * to child.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "ui_probe.h"

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

using Widgets = UiTest;

TEST_F(Widgets, SliderKeepsItsValueInsideItsRange) {
    struct Case {
        float min, max, set, want;
    };
    // NaN falls to the lower end, here 0. A range given backwards still works: with 5 and 2,
    // setting 9 gives 5 and setting 0 gives 2.
    const Case cases[] = {
        {0, 1, 0.5f, 0.5f}, {0, 1, 1.2f, 1}, {0, 1, -0.3f, 0}, {0, 1, kNaN, 0}, {0, 1, kInf, 1},
        {2, 5, 0, 2},       {2, 5, 9, 5},    {-1, 1, -1, -1},  {5, 2, 9, 5},    {5, 2, 0, 2},
    };
    // One slider serves all the cases, so the value is set last, once both ends of the new range
    // are in place.
    auto& slider = make("Bar").addComponent<rt::Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " <- " + std::to_string(c.set));
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.want);
    }
}

TEST_F(Widgets, NarrowingTheRangePullsTheValueIn) {
    auto& slider = make("Bar").addComponent<rt::Slider>();
    slider.setMaxValue(10);
    slider.setValue(8);
    // Changing a limit clamps the stored value at once: 8 drops to 4 here, and 1 later rises to 2.
    slider.setMaxValue(4);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    slider.setValue(1);
    slider.setMinValue(2);
    EXPECT_FLOAT_EQ(slider.value(), 2);
    // A NaN limit is ignored and the old one stays.
    slider.setMinValue(kNaN);
    EXPECT_FLOAT_EQ(slider.minValue(), 2);
}

TEST_F(Widgets, SliderFieldWrittenByNameClampsToo) {
    auto& slider = make("Bar").addComponent<rt::Slider>();
    const rt::FieldInfo* value = slider.classInfo().field("value");
    ASSERT_NE(value, nullptr);
    // The range is still the default, whose upper end is 1, so 3 is stored as 1.
    value->set(slider, rt::Value(3.0f));
    EXPECT_FLOAT_EQ(slider.value(), 1);
    EXPECT_FLOAT_EQ(value->get(slider).asFloat(), 1);
}

TEST_F(Widgets, FillAmountAndAlphaStayBetweenZeroAndOne) {
    struct Case {
        float set, want;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-2, 0}, {kNaN, 0}, {-kInf, 0}, {1, 1}};
    auto& o = make("Bar");
    auto& image = o.addComponent<rt::Image>();
    auto& group = o.addComponent<rt::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        image.setFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.want);
        group.setAlpha(c.set);
        EXPECT_FLOAT_EQ(group.alpha(), c.want);
    }
    // The integer 7 is converted for the float field and then clamped.
    image.classInfo().field("fillAmount")->set(image, rt::Value(7));
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
}

TEST_F(Widgets, GroupAlphaMultipliesDownTheHierarchy) {
    auto& panel = make("Panel");
    auto& child = make("Child", &panel);
    panel.addComponent<rt::CanvasGroup>().setAlpha(0.5f);
    auto& inner = child.addComponent<rt::CanvasGroup>();
    inner.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(rt::groupAlpha(child), 0.25f);
    // A disabled group counts as 1, leaving only the parent's 0.5; an object with no group also
    // gives 1.
    inner.setEnabled(false);
    EXPECT_FLOAT_EQ(rt::groupAlpha(child), 0.5f);
    EXPECT_FLOAT_EQ(rt::groupAlpha(make("Loose")), 1);
}
