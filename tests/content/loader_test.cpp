/*
 * Checks how scene text becomes objects in a world, and what is reported when it cannot. A probe
 * component registered here has a field of each kind, so tests can write values, paths beginning
 * with "@" and template names beginning with "#" and read back what they became. Most tests pass
 * the scene as text and take templates from the test data folder. The last two write their own
 * files, since they depend on what is on disk when scenes are registered, opened or checked
 * against the list of sums.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../prefs/temp_dir.h"
#include "content/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text_sum.h"

namespace {

// Holds one field for each kind of value the loader converts, with defaults that differ from what
// the scenes set, so a field that was skipped shows.
class LoaderProbe : public rt::Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    rt::Vec3 offset{};
    rt::ObjectRef target;
    rt::Ref<LoaderProbe> peer;
    std::vector<rt::ObjectRef> list;
    std::vector<rt::TemplateRef> levels;
};

} // namespace

// The loader finds fields by these names, so they are the keys a scene must use; one that is not
// registered is a load error.
RT_CLASS(LoaderProbe) {
    cls.field("count", &LoaderProbe::count);
    cls.field("speed", &LoaderProbe::speed);
    cls.field("flag", &LoaderProbe::flag);
    cls.field("label", &LoaderProbe::label);
    cls.field("offset", &LoaderProbe::offset);
    cls.field("target", &LoaderProbe::target);
    cls.field("peer", &LoaderProbe::peer);
    cls.field("list", &LoaderProbe::list);
    cls.field("levels", &LoaderProbe::levels);
}

class Loader : public ::testing::Test {
protected:
    // "scene.json" is only the label used in errors. Template paths in the text are looked up
    // below the test data folder.
    rt::content::LoadReport load(const std::string& text) {
        return rt::content::loadSceneText(engine.world(), RUNTOSS_TEST_DATA, "scene.json", text);
    }
    rt::Engine engine;
};

// A refers to B and to its child C, which come later in the text, so references can be resolved
// only once all objects exist.
TEST_F(Loader, BuildsObjectsComponentsReferencesAndTemplates) {
    auto report = load(R"({
      "templates": { "small": "levels/small.json" },
      "objects": [
        { "name": "A", "tag": "Player", "position": [1, 2, 3], "euler": [0, 180, 0],
          "components": [ { "class": "LoaderProbe", "fields": {
            "count": 4, "speed": 0.5, "flag": true, "label": "hi", "offset": [1, 0, -1],
            "target": "@B/C", "peer": "@B", "list": ["@A", "@B/C"], "levels": ["#small", "#small"] } } ] },
        { "name": "B", "components": [ { "class": "LoaderProbe" } ],
          "children": [ { "name": "C", "active": false } ] }
      ] })");
    ASSERT_TRUE(report.ok()) << report.errors[0];
    auto& w = engine.world();
    auto* a = w.findPath("A")->getComponent<LoaderProbe>();
    EXPECT_EQ(a->count, 4);
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->target.get(), w.findPath("B/C"));
    // The field is a reference to a component, yet the scene names just the object; the loader
    // picks the component of the field's type on it.
    EXPECT_EQ(a->peer.get(), w.findPath("B")->getComponent<LoaderProbe>());
    ASSERT_EQ(a->list.size(), 2u);
    // The same template named twice gives two entries; nothing is merged.
    ASSERT_EQ(a->levels.size(), 2u);
    EXPECT_EQ(w.findPath("A")->tag(), "Player");
    // findPath reaches C although it is inactive.
    EXPECT_FALSE(w.findPath("B/C")->activeSelf());

    // The template stays out of the scene; its copy's internal reference points into the copy.
    EXPECT_EQ(w.findWithTag("Obstacle"), nullptr);
    rt::GameObject* level = w.instantiate(a->levels[0]);
    ASSERT_NE(level, nullptr);
    auto* probe = level->find("Target")->getComponent<LoaderProbe>();
    // The reference has to lead to the Target inside this copy. If it still pointed into the
    // template, every copy would share one object that is not in the scene.
    EXPECT_EQ(probe->target.get(), level->find("Target"));
    // The 3 is set in the template's file; the probe's default is 0.
    EXPECT_EQ(probe->count, 3);
}

// A level template is checked as JSON with its scene, which a damaged one fails, but built when it is
// first instantiated; what is wrong inside it is logged then, with its file and place, and the level
// comes out as nothing.
TEST_F(Loader, ATemplateIsBuiltWhenFirstUsedAndItsFaultsAreLoggedThen) {
    rt::setLogEcho(false);
    rt::takeKeptLog();
    auto report = load(R"({
      "templates": { "good": "levels/small.json", "bad": "levels/unknown_class.json" },
      "objects": [ { "name": "A", "components": [ { "class": "LoaderProbe", "fields": {
            "levels": ["#good", "#bad"] } } ] } ] })");
    ASSERT_TRUE(report.ok()) << report.errors[0];
    auto& w = engine.world();
    auto* a = w.findPath("A")->getComponent<LoaderProbe>();
    ASSERT_EQ(a->levels.size(), 2u);
    // The damaged template is used first, so the good one built after it shows that the failure
    // left nothing behind that hinders a later build.
    EXPECT_EQ(w.instantiate(a->levels[1]), nullptr);
    const std::vector<rt::LogLine> log = rt::takeKeptLog();
    ASSERT_EQ(log.size(), 1u);
    // The place names each step from the root to the component, with the object's name beside its
    // index, so the fault can be found in a large file.
    EXPECT_NE(log[0].text.find("levels/unknown_class.json: root (Level).children[0] (Target).components[0]: "
                               "unknown class \"NoSuchProbe\""),
              std::string::npos)
        << log[0].text;
    rt::GameObject* level = w.instantiate(a->levels[0]);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->find("Target")->getComponent<LoaderProbe>()->count, 3);
    EXPECT_TRUE(rt::takeKeptLog().empty());

    // A second engine is needed because the first world already holds A, and the check below wants
    // a world with no roots.
    rt::Engine other;
    auto cut = rt::content::loadSceneText(other.world(), RUNTOSS_TEST_DATA, "scene.json", R"({
      "templates": { "cut": "levels/cut_short.json" }, "objects": [ { "name": "A" } ] })");
    ASSERT_FALSE(cut.ok());
    // The error begins with the template's own file and not with the scene that names it, because
    // that is where the fault is.
    EXPECT_EQ(cut.errors[0], "levels/cut_short.json: not valid JSON");
    other.world().flushDestroyed();
    EXPECT_TRUE(other.world().roots().empty());
    rt::setLogEcho(true);
}

// message is a part that the first error must contain, not the whole line, so cases need not
// repeat the file name. name also becomes the test's name, and gtest allows only letters, digits
// and underscores there and wants each one to differ.
struct BadCase {
    const char* name;
    const char* text;
    const char* message;
};

// Joins the Loader fixture with gtest's parameter interface, so each table row runs as a test of
// its own with a new engine.
class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoaderErrors, ReportFileAndPlaceAndBuildNothing) {
    auto report = load(GetParam().text);
    ASSERT_FALSE(report.ok());
    EXPECT_NE(report.errors[0].find("scene.json: "), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find(GetParam().message), std::string::npos) << report.errors[0];
    // Objects made before the fault was found may still be waiting for destruction, so they are
    // flushed before the roots are counted.
    engine.world().flushDestroyed();
    EXPECT_EQ(engine.world().roots().size(), 0u);
}

// Rows go from text that is not JSON, through unknown names and wrong types, to values only a
// component can judge, such as a sprite's drawing. Add a row here for each new kind of load error.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadCase{"NotJson", R"({"objects": [ {"name": "A"}, )", "not valid JSON"},
        BadCase{"NotAnObject", R"([1, 2])", "one JSON object"},
        BadCase{"UnknownClass", R"({"objects": [ {"name": "A", "components": [ {"class": "Nope"} ]} ]})",
                "objects[0] (A).components[0]: unknown class \"Nope\""},
        BadCase{
            "UnknownField",
            R"({"objects": [ {"name": "A", "components": [ {"class": "LoaderProbe", "fields": {"cuont": 1}} ]} ]})",
            "LoaderProbe has no field \"cuont\""},
        BadCase{
            "UnresolvedPath",
            R"({"objects": [ {"name": "A", "components": [ {"class": "LoaderProbe", "fields": {"target": "@Z"}} ]} ]})",
            "path \"Z\" does not resolve"},
        BadCase{
            "FieldNotANumber",
            R"({"objects": [ {"name": "A", "components": [ {"class": "LoaderProbe", "fields": {"count": "x"}} ]} ]})",
            "count: format error"},
        BadCase{"WrongType", R"({"objects": [ {"name": "A", "position": [1, 2]} ]})",
                "position: has the wrong type"},
        BadCase{"UnknownKey", R"({"objects": [ {"name": "A", "colour": 1} ]})", "unknown key \"colour\""},
        BadCase{"MissingTemplate", R"({"templates": {"x": "levels/none.json"}, "objects": []})",
                "scene.json: templates.x: cannot read levels/none.json"},
        BadCase{"TemplateOutsideTheContent", R"({"templates": {"x": "../../etc/passwd"}, "objects": []})",
                "cannot read ../../etc/passwd"},
        BadCase{
            "UnknownTemplate",
            R"({"objects": [ {"name": "A", "components": [ {"class": "LoaderProbe", "fields": {"levels": ["#none"]}} ]} ]})",
            "no template named \"none\""},
        BadCase{
            "UnknownDrawing",
            R"({"objects": [ {"name": "S", "components": [ {"class": "SpriteSheet", "fields": {"sprites": [
                    {"name": "Logo", "draw": "sparkle"} ]}} ]} ]})",
            "no drawing called \"sparkle\""},
        BadCase{
            "DrawingWithoutAMesh",
            R"({"objects": [ {"name": "S", "components": [ {"class": "SpriteSheet", "fields": {"sprites": [
                    {"name": "Ball", "draw": "model"} ]}} ]} ]})",
            "names no mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

// With a sheet in the scene every sprite a field names is looked up in it; without one nothing is.
TEST_F(Loader, SpriteNamesTheSheetLacksAreWarnedOfButBuild) {
    // Holds bare array items without the brackets, so the same three objects can follow a sheet or
    // stand alone.
    const std::string images = R"(
        {"name": "Known", "components": [ {"class": "Image", "fields": {"sprite": "Coin"}} ]},
        {"name": "Plain", "components": [ {"class": "Image"} ]},
        {"name": "Typo", "components": [ {"class": "Image", "fields": {"sprite": "Cion"}} ]} )";
    auto withSheet = load(R"({"objects": [ {"name": "Sheet", "components": [ {"class": "SpriteSheet",
        "fields": {"sprites": [ {"name": "Coin", "draw": "coin"} ]}} ]}, )" +
                          images + "]}");
    EXPECT_TRUE(withSheet.ok());
    // Only the misspelled name is warned of. Plain sets no sprite at all, and that is not treated
    // as an unknown one.
    ASSERT_EQ(withSheet.warnings.size(), 1u);
    // The sheet is objects[0], followed by Known and Plain, which makes Typo objects[3].
    EXPECT_NE(withSheet.warnings[0].find("scene.json: objects[3] (Typo).components[0].sprite: unknown sprite "
                                         "\"Cion\""),
              std::string::npos)
        << withSheet.warnings[0];

    rt::Engine other;
    auto without = rt::content::loadSceneText(other.world(), RUNTOSS_TEST_DATA, "scene.json",
                                              "{\"objects\": [" + images + "]}");
    EXPECT_TRUE(without.ok());
    EXPECT_TRUE(without.warnings.empty());
}

// The scene about to be opened is parsed when the scenes are registered and built from that once;
// later builds read its file again, and a file that names its scene later is only checked.
TEST(SceneRegistry, TheOpeningScenesFirstBuildTakesWhatRegistrationRead) {
    const rt::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    // The stream is a temporary that closes when the statement ends, so the text is on disk before
    // the next step reads it.
    auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream(dir.file("scenes/" + file), std::ios::binary) << text;
    };
    // a.json names its scene before its objects and b.json after them, which covers both orders in
    // which registration can meet the name.
    write("a.json", R"({"scene": "A", "objects": [{"name": "First"}]})");
    write("b.json", R"({"objects": [{"name": "Other"}], "scene": "B"})");
    // Opening A checks the case where the parsed scene is kept and used; opening B checks that A,
    // which is not the opening scene, is read from disk when it is built.
    for (const char* opening : {"A", "B"}) {
        rt::Engine engine;
        EXPECT_EQ(rt::content::registerScenes(engine, dir.path().string(), opening),
                  (std::vector<std::string>{"A", "B"}));
        // Changing the file after registration makes the two sources differ: First can come only
        // from what was read earlier, Second only from the disk.
        write("a.json", R"({"scene": "A", "objects": [{"name": "Second"}]})");
        engine.openScene("A");
        EXPECT_NE(engine.world().findPath(opening == std::string("A") ? "First" : "Second"), nullptr)
            << opening;
        // Whichever scene was named as the opening one, B builds with its object, although its
        // name comes last in the file.
        engine.openScene("B");
        EXPECT_NE(engine.world().findPath("Other"), nullptr) << opening;
        // What registration kept serves one build only, so the second opening of A finds the
        // changed file in both rounds.
        engine.openScene("A");
        EXPECT_NE(engine.world().findPath("Second"), nullptr) << opening;
        // Puts the first text back, so the next round registers the same content as this one did.
        write("a.json", R"({"scene": "A", "objects": [{"name": "First"}]})");
    }
}

// A template file exactly as the content's list of sums says is taken as checked, going by the name
// the list gives until it is built; one that differs from the list, or with no list to go by, is
// checked in full, and a list that cannot be read is logged.
TEST(SceneSums, AFileAsListedIsTakenAsCheckedAndAnyOtherIsCheckedInFull) {
    const rt::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream(dir.file(file), std::ios::binary) << text;
    };
    const std::string good = R"({"root": {"name": "FromFile"}})";
    write("levels/good.json", good);
    // Twenty characters end just after the F of the root's name, which leaves the string and both
    // objects open.
    write("levels/cut.json", good.substr(0, 20));
    // Writes one member of the list for the given text. Passing a text other than the one on disk
    // makes an entry that no longer matches its file.
    auto entry = [](const std::string& file, const std::string& text, const char* name) {
        // Sixteen hex digits for the 64-bit sum and one for the terminator; the sum is padded with
        // zeros, so its length is constant.
        char sum[17];
        std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(rt::textSum(text)));
        return "\"" + file + "\": {\"bytes\": " + std::to_string(text.size()) + ", \"sum\": \"" + sum +
               "\", \"name\": \"" + name + "\"}";
    };
    // rootName tells which way the file was taken: "FromList" when the entry was believed,
    // "FromFile" when the file itself was read in full. The changed text "FromFilf" is as long as
    // the real one, so only the sum differs; the grown one also differs in length, 31 bytes
    // against 30. The last sum has sixteen characters, but the x is no hex digit.
    const struct {
        const char* name;
        std::string sums; // written unless empty
        const char* rootName;
        bool warned;
    } cases[] = {
        {"as listed", "{" + entry("levels/good.json", good, "FromList") + "}", "FromList", false},
        {"a byte changed since",
         "{" + entry("levels/good.json", R"({"root": {"name": "FromFilf"}})", "FromList") + "}", "FromFile",
         false},
        {"grown since", "{" + entry("levels/good.json", good + " ", "FromList") + "}", "FromFile", false},
        {"no list", "", "FromFile", false},
        {"a damaged list", "{\"levels/good.json\": ", "FromFile", true},
        {"an entry without a sum", R"({"levels/good.json": {"bytes": 1, "name": "FromList"}})", "FromFile",
         true},
        {"a sum not in hex digits",
         R"({"levels/good.json": {"bytes": 1, "sum": "0x00000000000001", "name": "X"}})", "FromFile", true},
    };
    rt::setLogEcho(false);
    for (const auto& c : cases) {
        // Clears the list of the case before, so that the case with no list really runs without
        // one.
        std::filesystem::remove(dir.file("sums.json"));
        if (!c.sums.empty()) write("sums.json", c.sums);
        // Drops the lines of earlier cases, since the count below must cover this load alone.
        rt::takeKeptLog();
        rt::Engine engine;
        const auto report = rt::content::loadSceneText(engine.world(), dir.path().string(), "scene.json", R"({
          "templates": { "good": "levels/good.json" }, "objects": [ { "name": "A", "components": [
            { "class": "LoaderProbe", "fields": { "levels": ["#good"] } } ] } ] })");
        ASSERT_TRUE(report.ok()) << c.name << ": " << report.errors[0];
        const auto* probe = engine.world().findPath("A")->getComponent<LoaderProbe>();
        // Reads the template's root through its handle without instantiating it, because building
        // it would replace the listed name with the file's own.
        EXPECT_EQ(engine.world().object(probe->levels[0].root)->name(), c.rootName) << c.name;
        // A list that is missing or merely out of date is normal and stays silent; only one that
        // cannot be read earns its single line.
        EXPECT_EQ(rt::takeKeptLog().size(), c.warned ? 1u : 0u) << c.name;
    }
    // A damaged file fails the scene whatever the list says of the file it was.
    write("sums.json", "{" + entry("levels/cut.json", good, "FromList") + "}");
    rt::Engine engine;
    const auto cut = rt::content::loadSceneText(engine.world(), dir.path().string(), "scene.json", R"({
      "templates": { "cut": "levels/cut.json" }, "objects": [ { "name": "A" } ] })");
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.errors[0], "levels/cut.json: not valid JSON");
    rt::setLogEcho(true);
}
