/*
 * Checks reading, appending and folder listing against real files in a temporary directory made
 * anew for each test. The checks cover what the calls return and also what they leave in the
 * caller's variables: success replaces the old contents, while a refused read or listing leaves
 * them alone. To make that visible, the output variables are filled with marker values beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../prefs/temp_dir.h"
#include "platform/core/text_file.h"

namespace {

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(TextFile, ReadsWholeFilesAndRefusesWhatItCannotRead) {
    const rt::test::TempDir dir;
    // Bytes past the read buffer, a NUL and no final newline all come back as they are.
    const std::string big = std::string(40000, 'x') + std::string("\0end", 4);
    write(dir.file("big"), big);
    write(dir.file("empty"), "");
    // The limit is inclusive: big holds 40000 + 4 = 40004 bytes, so it reads with a limit of 40004
    // and is refused at 40003. An empty file passes even a limit of 0, and a folder's path is
    // refused like a missing file.
    struct Case {
        std::string path;
        std::size_t limit;
        bool ok;
        std::string text;
    } cases[] = {
        {dir.file("big"), big.size(), true, big},
        {dir.file("big"), big.size() - 1, false, "untouched"},
        {dir.file("empty"), 0, true, ""},
        {dir.file("missing"), 100, false, "untouched"},
        {dir.path().string(), 100, false, "untouched"},
    };
    for (const Case& c : cases) {
        std::string text = "untouched";
        EXPECT_EQ(rt::readTextFile(c.path, c.limit, text), c.ok) << c.path << " limit " << c.limit;
        EXPECT_EQ(text, c.text) << c.path << " limit " << c.limit;
    }
}

// A reader going through files one after another keeps one text: each read holds that file alone.
TEST(TextFile, ReadsFileAfterFileIntoOneText) {
    const rt::test::TempDir dir;
    // Short and empty files come after long ones, so bytes left over from the previous read would
    // show up in the comparison.
    const std::pair<std::string, std::string> files[] = {{"long", std::string(20000, 'l')},
                                                         {"short", "short"},
                                                         {"long", std::string(20000, 'l')},
                                                         {"empty", ""},
                                                         {"short", "short"}};
    for (const auto& [name, bytes] : files) write(dir.file(name), bytes);
    std::string text;
    for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(rt::readTextFile(dir.file(name), 1 << 20, text)) << name;
        EXPECT_EQ(text, bytes) << name;
    }
}

TEST(TextFile, AppendsLinesAndReportsAFileItCannotWrite) {
    const rt::test::TempDir dir;
    // The first append has to create the file, and the newline comes from appendLine, not the
    // caller.
    ASSERT_TRUE(rt::appendLine(dir.file("log"), "one"));
    ASSERT_TRUE(rt::appendLine(dir.file("log"), "two"));
    std::string text;
    ASSERT_TRUE(rt::readTextFile(dir.file("log"), 100, text));
    EXPECT_EQ(text, "one\ntwo\n");
    // A missing parent folder is not created; the append fails instead.
    EXPECT_FALSE(rt::appendLine(dir.file("no-such-folder/log"), "one"));
}

TEST(TextFile, ListsAFoldersMatchingNamesSorted) {
    const rt::test::TempDir dir;
    // Written out of order to show the sorting. A bare ".json" has nothing before the suffix and
    // is left out, and "a.json.bak" has the suffix in the middle.
    for (const char* name : {"b.json", "a.json", "c.txt", ".json", "a.json.bak"}) write(dir.file(name), "{}");
    std::vector<std::string> names{"stale"};
    std::string error;
    ASSERT_TRUE(rt::listFolder(dir.path().string(), ".json", names, error));
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.json"}));

    names = {"stale"};
    EXPECT_FALSE(rt::listFolder(dir.file("missing"), ".json", names, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(names, std::vector<std::string>{"stale"});
}

} // namespace
