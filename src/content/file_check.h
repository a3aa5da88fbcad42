// The check of content files that are read whole only later (level templates, when a level of them
// is played): each file read and checked as JSON, and one string member of it read, unless the
// content's list of sums vouches for it as it is; by two threads of their own where the build has
// threads and the files are many enough, and by the caller of finish, each taking the next file left.
// The texts are not kept.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rt::content {

class FileCheck {
public:
    struct Result {
        bool read = false;  // the file could be read, within the size limit
        bool valid = false; // and holds JSON as Json::parse reads it
        bool named = false; // and a string at the member path
        std::string name;   // that string
    };

    FileCheck() = default;
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;
    ~FileCheck();

    // What the content's list of the files as they were written says of one (see scene_loader.h): a
    // file of exactly that length and sum is taken as checked, with the name given here.
    struct Listed {
        bool listed = false;
        std::size_t bytes = 0;
        std::uint64_t sum = 0;
        std::string name;
        bool matches(std::string_view text) const;
    };

    // Starts checking the files at `paths`, each of at most `maxBytes`, reading the string at the
    // member path `name` (keys from the top object down, each of static storage); `listed`, when
    // given, holds what the content's list says of each path.
    void start(std::vector<std::string> paths, std::size_t maxBytes, std::vector<std::string_view> name,
               std::vector<Listed> listed = {});
    // Checks what is left, waits for the rest; one result for each path, in order.
    std::vector<Result> finish();

private:
    // Checks the next file left until none is.
    void run();

    std::vector<std::string> paths_;
    std::size_t maxBytes_ = 0;
    std::vector<std::string_view> name_;
    std::vector<Listed> listed_;
    std::vector<Result> results_;
    std::atomic<std::size_t> next_{0}; // the first file no thread has taken
    std::vector<std::thread> workers_;
};

} // namespace rt::content
