#include "content/file_check.h"

#include <system_error>

#include "platform/core/json.h"
#include "platform/core/text_file.h"
#include "platform/core/text_sum.h"

namespace rt::content {

#ifndef __EMSCRIPTEN__
namespace {

constexpr std::size_t kWorkers = 2;
// Starting a thread costs more than checking a few files; the level scene's two dozen templates are
// checked faster with help.
constexpr std::size_t kFilesWorthThreads = 8;

} // namespace
#endif

FileCheck::~FileCheck() {
    for (std::thread& w : workers_) w.join();
}

bool FileCheck::Listed::matches(std::string_view text) const {
    return listed && text.size() == bytes && textSum(text) == sum;
}

void FileCheck::start(std::vector<std::string> paths, std::size_t maxBytes,
                      std::vector<std::string_view> name, std::vector<Listed> listed) {
    paths_ = std::move(paths);
    maxBytes_ = maxBytes;
    name_ = std::move(name);
    listed_ = std::move(listed);
    listed_.resize(paths_.size());
    results_.assign(paths_.size(), {});
    next_ = 0;
#ifndef __EMSCRIPTEN__
    // Where no thread can be started, finish checks every file itself.
    if (paths_.size() >= kFilesWorthThreads) {
        try {
            for (std::size_t i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { run(); });
        } catch (const std::system_error&) {}
    }
#endif
}

std::vector<FileCheck::Result> FileCheck::finish() {
    // The caller takes its share of what is left rather than wait: a worker that a busy machine
    // keeps waiting holds up no more than the file it is on.
    run();
    for (std::thread& w : workers_) w.join();
    workers_.clear();
    return std::move(results_);
}

void FileCheck::run() {
    std::string text; // one buffer for the files this thread takes, so their memory is touched once
    for (std::size_t i; (i = next_.fetch_add(1)) < paths_.size();) {
        Result& r = results_[i];
        r.read = readTextFile(paths_[i], maxBytes_, text);
        if (!r.read) continue;
        if (listed_[i].matches(text)) {
            r.valid = r.named = true;
            r.name = listed_[i].name;
            continue;
        }
        Json name;
        r.valid = Json::member(text, name_, name);
        r.named = name.isString();
        if (r.named) r.name = name.asString();
    }
}

} // namespace rt::content
