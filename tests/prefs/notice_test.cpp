// What the player is told about the save: nothing for a good or missing file, that progress cannot
// be kept for a path that is no file, that a damaged save was set aside (with or without what could
// be read). Each notice is shown once, for a few seconds, one after another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/notice.h"
#include "platform/prefs/prefs.h"

#include "temp_dir.h"

namespace {

using rt::Notice;

struct SaveCase {
    const char* name;
    const char* content; // null: no file; "/": a folder at the path
    std::vector<Notice> told;
};

class SaveNotice : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override {
        rt::clearNotices();
        rt::setLogEcho(false);
    }
    void TearDown() override {
        rt::setLogEcho(true);
        rt::takeKeptLog();
        rt::clearNotices();
    }
};

TEST_P(SaveNotice, ThePlayerIsToldWhatBecameOfTheSave) {
    const SaveCase& c = GetParam();
    rt::test::TempDir dir;
    const std::string path = dir.file("prefs.txt");
    if (c.content && std::string(c.content) == "/")
        std::filesystem::create_directory(path);
    else if (c.content)
        std::ofstream(path) << c.content;
    {
        auto store = rt::makeFilePrefs(path);
        store->setInt("Level", 3);
    }
    EXPECT_EQ(rt::postedNotices(), c.told);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveNotice,
    ::testing::Values(
        SaveCase{"missing", nullptr, {}}, SaveCase{"good", "runtoss-prefs 1\nint\tLevel\t2\n", {}},
        SaveCase{"allDamaged", "\x01\x02 not a line\n", {Notice::SaveReset}},
        SaveCase{"partlyDamaged", "runtoss-prefs 1\nint\tLevel\t2\nbroken\n", {Notice::SaveRepaired}},
        SaveCase{"aFolder", "/", {Notice::CannotSave}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(Notices, EachIsShownOnceForAFewSecondsOneAfterAnother) {
    rt::clearNotices();
    EXPECT_EQ(rt::noticeShowing(0), "");
    rt::postNotice(Notice::CannotSave);
    rt::postNotice(Notice::SaveRepaired);
    rt::postNotice(Notice::CannotSave);
    EXPECT_EQ(rt::postedNotices(), (std::vector<Notice>{Notice::CannotSave, Notice::SaveRepaired}));
    // Shown from the first time it is asked for, not from when it was posted.
    EXPECT_EQ(rt::noticeShowing(100), rt::noticeText(Notice::CannotSave));
    EXPECT_EQ(rt::noticeShowing(100 + rt::kNoticeSeconds - 0.1), rt::noticeText(Notice::CannotSave));
    EXPECT_EQ(rt::noticeShowing(100 + rt::kNoticeSeconds), rt::noticeText(Notice::SaveRepaired));
    EXPECT_EQ(rt::noticeShowing(100 + 3 * rt::kNoticeSeconds), "");
    // Once shown, a kind is not shown again in the same run.
    rt::postNotice(Notice::CannotSave);
    EXPECT_EQ(rt::noticeShowing(200), "");
    rt::clearNotices();
}
