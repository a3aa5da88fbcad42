/*
 * Checks the reader of a content pack, a single string holding many files. The tests build packs
 * by hand from a header line and entries, parse them, and then look files up by path or list a
 * folder. An entry holds either a file's bytes or the steps that turn the file before it into this
 * one. Damaged packs must be refused without disturbing what was loaded earlier. The last test
 * runs the real packer script over the content folder and compares its output with the source
 * files.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../prefs/temp_dir.h"
#include "platform/core/file_pack.h"
#include "platform/core/text_file.h"

namespace {

// The size counts the bytes after the line break, so entry("/a", "{}") gives "2 /a", a line break
// and "{}". Because the reader goes by this size, the bytes may contain anything.
std::string entry(const std::string& path, const std::string& bytes) {
    return std::to_string(bytes.size()) + " " + path + "\n" + bytes;
}

TEST(FilePack, FindsAndListsItsFiles) {
    // Bytes that look like entry lines, a NUL and an empty file come back as they are.
    const std::string tricky = std::string("7 /x/y\nab\0", 10);
    // The explicit length of 10 above keeps the trailing NUL, which a plain literal would lose.
    // b.json is packed before a.json so that the listing shows its own sorting.
    const std::string bytes =
        "runtoss-pack 1\n" + entry("/content/scenes/b.json", "{}") + entry("/content/scenes/a.json", tricky) +
        entry("/content/scenes/notes.txt", "") + entry("/content/scenes/old/c.json", "[]") +
        entry("/content/levels/l.json", "1");
    rt::FilePack pack;
    std::string error;
    ASSERT_TRUE(pack.parse(bytes, error)) << error;
    EXPECT_EQ(pack.size(), 5u);
    ASSERT_NE(pack.find("/content/scenes/a.json"), nullptr);
    EXPECT_EQ(*pack.find("/content/scenes/a.json"), tricky);
    EXPECT_EQ(*pack.find("/content/scenes/notes.txt"), "");
    EXPECT_EQ(pack.find("/content/scenes"), nullptr);
    EXPECT_EQ(pack.find("content/scenes/a.json"), nullptr);

    // Only files directly in the folder with the right ending are listed: notes.txt has another
    // ending and old/c.json lies deeper. A slash after the folder makes no difference.
    EXPECT_EQ(pack.list("/content/scenes", ".json"), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(pack.list("/content/scenes/", ".json"), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(pack.list("/content", ".json"), std::vector<std::string>{});
    EXPECT_TRUE(pack.hasFolder("/content"));
    EXPECT_TRUE(pack.hasFolder("/content/scenes/old"));
    // The text is a prefix of packed paths, but a folder name must match up to a slash.
    EXPECT_FALSE(pack.hasFolder("/content/scene"));
    EXPECT_FALSE(pack.hasFolder("/content/scenes/a.json"));
}

// The size in the line is that of the steps, not of the file they rebuild.
std::string changed(const std::string& path, const std::string& steps) { return "~" + entry(path, steps); }

// A file given as its changes to the one before it: kept, left out and new bytes (new bytes that look
// like steps are bytes), and a file made from one that was itself made of changes.
TEST(FilePack, RebuildsAFileFromItsChangesToTheOneBefore) {
    // The first file has 13 bytes. The steps for the second keep 6, skip the 2 bytes "1,", add the
    // 4 bytes "9,=5" and keep the last 5, giving 15. The "=5" inside the new bytes is not read as
    // a step, because +4 has already claimed it. The third file skips those 15 rebuilt bytes and
    // adds "{}".
    const std::string bytes = "runtoss-pack 1\n" + entry("/l/1.json", "{\"a\":[1,2,3]}") +
                              changed("/l/2.json", "=6 -2 +4 9,=5=5 ") + changed("/l/3.json", "-15 +2 {}");
    rt::FilePack pack;
    std::string error;
    ASSERT_TRUE(pack.parse(bytes, error)) << error;
    EXPECT_EQ(*pack.find("/l/1.json"), "{\"a\":[1,2,3]}");
    EXPECT_EQ(*pack.find("/l/2.json"), "{\"a\":[9,=52,3]}");
    EXPECT_EQ(*pack.find("/l/3.json"), "{}");
}

TEST(FilePack, RefusesADamagedPackAndKeepsWhatItHad) {
    const std::string header = "runtoss-pack 1\n";
    // Each case pairs a pack with a part of the message it must produce. The later ones break the
    // steps: keeping from no earlier file, keeping 3 of 2 bytes, keeping 2 after skipping 1 of 2,
    // announcing 3 new bytes with 2 left, an unknown step, a missing closing space and a size that
    // is no number.
    const struct {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"", "not a content pack"},
        {"runtoss-pack 2\n", "not a content pack"},
        {header + "2 /a", "no \"SIZE PATH\" line"},
        {header + "2\n/a{}", "no \"SIZE PATH\" line"},
        {header + "x2 /a\n{}", "is not a number"},
        {header + "-2 /a\n{}", "is not a number"},
        {header + " /a\n{}", "is not a number"},
        {header + "99999999999999999999999 /a\n", "is not a number"},
        {header + "5 /a\n{}", "entry 1 (/a): 5 bytes announced, 2 left"},
        {header + "2 a.json\n{}", "not an absolute path"},
        {header + "2 /content/../a.json\n{}", "not an absolute path"},
        {header + "2 /content//a.json\n{}", "not an absolute path"},
        {header + "2 /content/\n{}", "not an absolute path"},
        {header + "2 /\n{}", "not an absolute path"},
        {header + entry("/a", "{}") + entry("/a", "[]"), "entry 2: /a is in the pack twice"},
        {header + "~x2 /a\n{}", "the size \"x2\" is not a number"},
        {header + changed("/a", "=1 "), "entry 1 (/a): its changes do not fit"},
        {header + entry("/a", "{}") + changed("/b", "=3 "), "entry 2 (/b): its changes do not fit"},
        {header + entry("/a", "{}") + changed("/b", "-1 =2 "), "its changes do not fit"},
        {header + entry("/a", "{}") + changed("/b", "+3 ab"), "its changes do not fit"},
        {header + entry("/a", "{}") + changed("/b", "*1 "), "its changes do not fit"},
        {header + entry("/a", "{}") + changed("/b", "=1"), "its changes do not fit"},
        {header + entry("/a", "{}") + changed("/b", "=x "), "its changes do not fit"},
    };
    for (const auto& c : cases) {
        rt::FilePack pack;
        std::string error;
        // A good pack is loaded first, so that the checks after the failed parse can show that its
        // one file is still there.
        ASSERT_TRUE(pack.parse(header + entry("/kept", "1"), error));
        EXPECT_FALSE(pack.parse(c.bytes, error)) << c.bytes;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.bytes << " -> " << error;
        ASSERT_EQ(pack.size(), 1u) << c.bytes;
        EXPECT_NE(pack.find("/kept"), nullptr) << c.bytes;
    }
}

// The browser build's pack of the real content: the packer writes what the reader reads, with every
// file and every value of it, numbers keeping their kind.
TEST(FilePack, HoldsTheBuiltInContentAsThePackerWritesIt) {
    const std::filesystem::path content = RUNTOSS_CONTENT_DIR;
    // The script is looked up beside the content folder. The test needs python3 on the path, and a
    // nonzero exit stops it before the output is read.
    const std::string tool = (content.parent_path() / "tools/content/pack_web.py").string();
    const rt::test::TempDir dir;
    const std::string out = dir.file("runtoss.data");
    ASSERT_EQ(
        std::system(("python3 '" + tool + "' '" + content.string() + "' /content '" + out + "'").c_str()), 0);
    std::string bytes, error;
    ASSERT_TRUE(rt::readTextFile(out, 1 << 24, bytes));
    rt::FilePack pack;
    ASSERT_TRUE(pack.parse(bytes, error)) << error;

    std::size_t files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(content)) {
        if (!file.is_regular_file()) continue;
        ++files;
        // Rebuilds the path as the packer names it: the folder given as its second argument, then
        // the relative path with forward slashes.
        const std::string path = "/content/" + file.path().lexically_relative(content).generic_string();
        const std::string* packed = pack.find(path);
        ASSERT_NE(packed, nullptr) << path;
        std::string original;
        ASSERT_TRUE(rt::readTextFile(file.path().string(), 1 << 24, original));
        // Packing must shrink each file, so a content file with nothing to strip would fail here.
        EXPECT_LT(packed->size(), original.size()) << path;
        // Comparing the dumped text tells 1 from 1.0, which comparing the parsed values would
        // treat as equal. Key order does not matter, since parsing sorts the keys.
        EXPECT_EQ(nlohmann::json::parse(*packed).dump(), nlohmann::json::parse(original).dump()) << path;
    }
    // Together with the lookups above, equal counts show that the pack holds no extra file.
    EXPECT_EQ(pack.size(), files);
    // Adding or renaming a scene file means changing this list.
    EXPECT_EQ(pack.list("/content/scenes", ".json"),
              (std::vector<std::string>{"home.json", "level.json", "loading.json"}));
}

} // namespace
