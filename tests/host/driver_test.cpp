/*
 * Runs short scripts through the game's command-line driver and checks what comes back: the exit
 * status, the dump lines on the output and the message on the error text. Scripts go through
 * sim(), which adds the test content; only the test of paths that cannot be read as scripts calls
 * the program itself. A run that works ends with 0, a refused script or option with 2, and an
 * `until` that uses up its frames with 3. Runs share no state except where a test hands two of
 * them the same --prefs file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/sim_run.h"

namespace {

using support::SimRun;

// `extra` lands after the default --content and its trailing space, so more options can simply be
// appended. The view test passes a second --content this way and counts on the later one taking
// effect.
SimRun sim(const std::string& script, const std::string& extra = "") {
    return support::runSim(script, "--content " RUNTOSS_TEST_DATA "/content " + extra);
}

} // namespace

// The first fragment stops right after `"t":`, so the frame number is pinned to 3 but the clock's
// value is not.
TEST(Driver, RunsAScriptAndPrintsDumpLines) {
    SimRun r = sim("frames 3\ndump object Canvas/Badge\ndump tag Panel\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the active one of the two tagged objects is found.
    EXPECT_TRUE(
        support::printed(r, {{"object Canvas/Badge", R"({"frame":3,"t":)"},
                             {"object Canvas/Badge", R"("position":[1,2,3])"},
                             {"tag Panel", R"("objects":[{"path":"Canvas/Badge","position":[1,2,3]}])"}}));
}

// The comment and the blank line must be skipped without an error. The output names the dump with
// its quotes kept, as the script wrote it.
TEST(Driver, QuotedNamesAndComments) {
    SimRun r = sim("# a comment\n\nframes 1\ndump object \"Main Camera\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(support::printed(r, {{"object \"Main Camera\"", R"("name":"Main Camera")"}}));
}

// One faulty script with the exit status and a piece of the error text it must give. `name`
// becomes part of the test's name, so it has to be unique and hold only letters, digits and
// underscores.
struct FaultCase {
    const char* name;
    const char* script;
    int status;
    const char* message;
};

class DriverFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DriverFaults, ExitStatusAndMessage) {
    const FaultCase& c = GetParam();
    SimRun r = sim(c.script);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

// Script lines count from 1, so a fault after `frames 1` is reported at script:2. Waiting for a
// panel that exists but stays hidden gives 3, while waiting for an object that does not exist
// gives 2: a wrong path is refused, not waited on.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverFaults,
    ::testing::Values(
        FaultCase{"UnknownCommand", "frames 1\njump 3\n", 2, "script:2: unknown command"},
        FaultCase{"FramesNotACount", "frames x\n", 2, "script:1: frames wants a count"},
        FaultCase{"ClickOnNothing", "frames 1\nclick Canvas/Nothing\n", 2, "script:2: no object at"},
        FaultCase{"CallOnAnUnknownClass", "call NoSuchClass.SimRun\n", 2, "script:1: no class"},
        FaultCase{"UnterminatedQuote", "dump \"open\n", 2, "script:1: unterminated"},
        FaultCase{"UntilRunsOutOfFrames", "until visible Canvas/Panel max 5\n", 3,
                  "script:1: until ran out of frames"},
        FaultCase{"UntilAPreferenceRunsOut", "until pref Level = 1 max 2\n", 3, "until ran out"},
        FaultCase{"UntilVisibleOnNothing", "until visible Canvas/Nowhere max 3\n", 2,
                  "script:1: no object at"},
        FaultCase{"UnknownDump", "frames 1\ndump weather\n", 2, "script:2: unknown dump \"weather\""},
        FaultCase{"DumpWithoutItsName", "dump object\n", 2,
                  "script:1: wrong number of arguments for dump object"},
        FaultCase{"DumpWithAWordTooMany", "dump prefs all\n", 2,
                  "script:1: wrong number of arguments for dump prefs"},
        FaultCase{"UnquotedNameWithASpace", "dump object Main Camera\n", 2, "quote a name with spaces"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, DamagedScriptsEndWithStatusTwoAndTheirLine) {
    // The fixed seed gives the same bytes on every run, since the standard defines this
    // generator's sequence.
    std::mt19937 random(9);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the E
    // of ELF would become part of \x7f.
    std::string binary = "\x7f"
                         "ELF\x02\x01";
    for (int i = 0; i < 400; ++i) binary += static_cast<char>(random());
    // `script` is a std::string so that it can carry a NUL. That case gives its length, since a C
    // string would end at the NUL: 9 characters for the first line and 9 for the second, up to the
    // 2 and without a line end. The huge script is 17 MB against a limit of 16, 4294967296 is 2 to
    // the 32nd, and 1e400 is beyond the largest double, about 1.8e308. The Windows case fails only
    // at its third line, so the carriage returns on the first two are not taken as part of a word.
    const struct {
        const char* name;
        std::string script;
        const char* message;
    } cases[] = {
        {"binary", binary, "script:1: "},
        {"a NUL byte", std::string("frames 1\nfra\0mes 2\n", 18), "script:2: the line holds a NUL byte"},
        {"a line too long", "frames 1\n" + std::string(70000, 'x') + "\n", "script:2: line too long"},
        {"huge", std::string(17u << 20, '\n'), "cannot read the script"},
        {"cut short", "frames 1\ndown 540\n", "script:2: wrong number of arguments for down"},
        {"cut short with Windows line ends", "frames 1\r\nup\r\nclick\r\n", "script:3: wrong number"},
        {"a count past 32 bits", "frames 99999999999\n", "script:1: frames wants a count"},
        {"a negative count", "frames -1\n", "script:1: frames wants a count"},
        {"a coordinate that is not a number", "down nan 5\n", "script:1: down wants X Y"},
        {"a coordinate past a double", "move 5 1e400\n", "script:1: move wants X Y"},
        {"a preference past 32 bits", "pref int Level 4294967296\n",
         "script:1: pref int wants a whole number"},
        {"a count with a sign", "frames +5\n", "script:1: frames wants a count"},
        {"a frame limit with a sign", "until hidden Canvas/Panel max +5\n", "script:1: max wants a count"},
        {"a path ending in a slash", "click Canvas/Badge/\n", "script:1: \"Canvas/Badge/\" is not a path"},
        {"a path with an empty name", "dump object Canvas//Badge\n", "script:1: \"Canvas//Badge\" is not"},
        {"a condition on a path ending in a slash", "until visible Canvas/ max 5\n",
         "script:1: \"Canvas/\" is"},
        {"a call without its argument", "call Button.SetInteractable\n",
         "script:1: Button.SetInteractable needs an argument"},
        {"a call with an argument it does not take", "call Button.Press 3\n",
         "script:1: Button.Press takes no"},
        {"a call on a missing object", "call Button.SetInteractable @Canvas/Nothing\n",
         "script:1: no object at \"Canvas/Nothing\""},
        {"a call given an object for a flag", "call Button.SetInteractable @Canvas/Badge\n",
         "script:1: \"@Canvas/Badge\" is an object, not bool"},
    };
    // Both checks are EXPECT and print the case's name, so one failing script does not hide the
    // ones after it.
    for (const auto& c : cases) {
        SimRun r = sim(c.script);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
}

// What is not a script file is refused before anything runs, and an endless one ends at the limit.
TEST(Driver, ScriptsThatAreNotFilesAreRefused) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"/", "cannot read the script /: it is a folder"},
        {"/dev/zero", "cannot read the script /dev/zero: it is larger than 16 MB"},
        {"/nonexistent/script.txt", "cannot read the script /nonexistent/script.txt: No such file"},
    };
    for (const auto& c : cases) {
        // sim() takes the script's text, but here the path itself is under test, so it goes
        // straight onto the command line.
        const support::Run r =
            support::runRuntoss("sim --content " RUNTOSS_TEST_DATA "/content " + std::string(c.script));
        EXPECT_EQ(r.status, 2) << c.script << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << ": " << r.err;
    }
}

TEST(Driver, BadOptionIsStatusTwo) {
    // The empty script has nothing to refuse, so the status has to come from the option.
    SimRun r = sim("", "--fps zero");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--fps"), std::string::npos);
}

TEST(Driver, PreferenceFileIsKeptAcrossRuns) {
    // The process id keeps test processes that run side by side from sharing a file.
    auto file =
        std::filesystem::temp_directory_path() / ("runtoss-prefs-" + std::to_string(::getpid()) + ".txt");
    // A failed ASSERT below returns before the last remove, so a file may still be here from an
    // earlier process with the same id.
    std::filesystem::remove(file);
    SimRun first =
        sim("pref int totalCoinKey 150\npref float GiftBar 7.5\nframes 1\n", "--prefs " + file.string());
    ASSERT_EQ(first.status, 0) << first.err;
    // No frame runs before this dump, so the values can only come from the file the first run
    // left.
    SimRun second = sim("dump prefs\n", "--prefs " + file.string());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(support::printed(second, {{"prefs", R"("GiftBar":{"type":"float","value":7.5})"},
                                          {"prefs", R"("totalCoinKey":{"type":"int","value":150})"}}));
    std::filesystem::remove(file);
}

TEST(Driver, FreshStoreByDefault) {
    SimRun r = sim("dump prefs\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(support::printed(r, {{"prefs", R"("prefs":{})"}}));
}

// Two runs of one script must agree in their whole output, not just in the hash. The third script
// leaves the panel alone and places the badge at z 7 instead of 6, and its hash must differ.
TEST(Driver, TheSameScriptLeavesTheSameScene) {
    const std::string script =
        "frames 3\nactive Canvas/Panel true\nplace Canvas/Badge 4 5 6\nframes 30\ndump hash\n";
    SimRun first = sim(script), second = sim(script);
    ASSERT_EQ(first.status, 0) << first.err;
    // The size is asserted first because the lines below index element 0.
    ASSERT_EQ(first.named("hash").size(), 1u) << first.describe();
    EXPECT_TRUE(first.named("hash")[0]->json.at("hash").is_string()) << first.describe();
    EXPECT_EQ(first.out, second.out);
    SimRun other = sim("frames 3\nplace Canvas/Badge 4 5 7\nframes 30\ndump hash\n");
    ASSERT_EQ(other.named("hash").size(), 1u) << other.describe();
    EXPECT_NE(first.named("hash")[0]->json.at("hash"), other.named("hash")[0]->json.at("hash"));
}

// A 2 x 2 x 2 box 10 ahead of a camera with a 90 degree view, on screens of three shapes: its near face
// spans 1/9 of the half-height either way of the centre, and a tall screen widens the vertical angle
// so it keeps the reference's horizontal extent. A half-screen panel covers the left half of the box;
// a clear panel covers nothing.
TEST(Driver, ViewDumpPlacesObjectsThroughTheDrawingCamera) {
    // The near face is 9 away and reaches 1 either way, so at 1000 high it spans 500 / 9 = 55.56
    // pixels each way: 444.44 to 555.56 around 500, or 944.44 to 1055.56 around 1000. At 500x1000
    // the half-angle's tangent grows from 1 to (9/16) / (1/2) = 1.125, which leaves 500 / (9 x
    // 1.125) = 49.38 around 250 and 500.
    const struct {
        const char* screen;
        float x0, y0, x1, y1, covered;
    } cases[] = {
        {"1000x1000", 444.44f, 444.44f, 555.56f, 555.56f, 0.5f},
        {"2000x1000", 944.44f, 444.44f, 1055.56f, 555.56f, 0.5f},
        {"500x1000", 200.62f, 450.62f, 299.38f, 549.38f, 0.5f},
    };
    // Reads the next number from `at` on and moves `at` past it, so repeated calls walk through a
    // list. With no number left, substr or stof throws and the test fails.
    auto number = [](const std::string& out, size_t& at) {
        at = out.find_first_of("-0123456789", at);
        size_t end = 0;
        float v = std::stof(out.substr(at), &end);
        at += end;
        return v;
    };
    for (const auto& c : cases) {
        SimRun r = sim("frames 1\ndump view Box\ndump view tag Shown\ndump view Empty\n",
                       std::string("--content " RUNTOSS_TEST_DATA "/view --screen ") + c.screen);
        ASSERT_EQ(r.status, 0) << c.screen << ": " << r.err;
        size_t at = r.out.find(R"("path":"Box","rect":[)");
        ASSERT_NE(at, std::string::npos) << r.out;
        // 20 characters on is the opening bracket, the last character of the match; number() skips
        // it.
        at += 20;
        const float want[4] = {c.x0, c.y0, c.x1, c.y1};
        for (float w : want) EXPECT_NEAR(number(r.out, at), w, 0.05f) << c.screen << ": " << r.out;
        // The search goes on from the end of the rectangle, so it finds the same object's value.
        at = r.out.find(R"("covered":)", at);
        EXPECT_NEAR(number(r.out, at), c.covered, 0.02f) << c.screen << ": " << r.out;
        // Starting at the first line's end keeps the answer to `dump view Box` from passing for
        // the answer to the tag.
        EXPECT_NE(r.out.find(R"("path":"Box","rect":[)", r.out.find('\n')), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(R"("path":"Behind","rect":[)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(R"("inFront":false,"covered":0})"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(R"({"path":"Empty","rect":null,"inFront":false,"covered":0})"),
                  std::string::npos)
            << r.out;
    }
}

// Option cases have an empty script and script cases no extra option, so each row has a single
// cause. `dump view a b` has as many words as the tag form and is refused for its first one.
TEST(Driver, ScreenOptionAndViewDumpRefuseNonsense) {
    const struct {
        const char* script;
        const char* extra;
        const char* message;
    } cases[] = {
        {"", "--screen 1080", "--screen needs WIDTHxHEIGHT"},
        {"", "--screen 0x100", "--screen needs WIDTHxHEIGHT"},
        {"", "--screen 100x99999", "--screen needs WIDTHxHEIGHT"},
        {"", "--screen 10x10x10", "--screen needs WIDTHxHEIGHT"},
        {"dump view Nowhere\n", "", "script:1: no object at"},
        {"dump view\n", "", "script:1: wrong number of arguments for dump view"},
        {"dump view a b\n", "", "script:1: dump view wants PATH or tag TAG"},
    };
    for (const auto& c : cases) {
        SimRun r = sim(c.script, c.extra);
        EXPECT_EQ(r.status, 2) << c.extra << c.script << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.extra << c.script << ": " << r.err;
    }
}
