#include "content/file_check.h"

#include <system_error>

#include "platform/core/json.h"
#include "platform/core/text_file.h"

namespace rt::content {

#ifndef __EMSCRIPTEN__
namespace {

constexpr std::size_t kWorkers = 2;

} // namespace
#endif

FileCheck::~FileCheck() {
    for (std::thread& w : workers_) w.join();
}

void FileCheck::start(std::vector<std::string> paths, std::size_t maxBytes,
                      std::vector<std::string_view> name) {
    paths_ = std::move(paths);
    maxBytes_ = maxBytes;
    name_ = std::move(name);
    results_.assign(paths_.size(), {});
#ifndef __EMSCRIPTEN__
    // A file or two are not worth a thread (the level scene has some two dozen templates).
    if (paths_.size() > kWorkers) {
        for (std::size_t i = 0; i < kWorkers; ++i) {
            try {
                workers_.emplace_back([this, i] { run(i, kWorkers); });
            } catch (const std::system_error&) {
                run(i, kWorkers); // no thread to be had: this share is checked here
            }
        }
        return;
    }
#endif
    run(0, 1);
}

std::vector<FileCheck::Result> FileCheck::finish() {
    for (std::thread& w : workers_) w.join();
    workers_.clear();
    return std::move(results_);
}

void FileCheck::run(std::size_t first, std::size_t stride) {
    std::string text; // one buffer for the files, so the texts' memory is touched once
    for (std::size_t i = first; i < paths_.size(); i += stride) {
        Result& r = results_[i];
        r.read = readTextFile(paths_[i], maxBytes_, text);
        if (!r.read) continue;
        Json name;
        r.valid = Json::member(text, name_, name);
        r.named = name.isString();
        if (r.named) r.name = name.asString();
    }
}

} // namespace rt::content
