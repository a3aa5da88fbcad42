// The check of a scene's level template files, made while the scene itself is built: the files read
// and checked as JSON on two threads of their own where the build has threads, at once where it has
// not. The texts are not kept: a template is read again when it is built.
#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace rt::content {

class TemplateCheck {
public:
    struct Result {
        bool read = false;    // the file could be read, within the size limit
        bool valid = false;   // and holds JSON as Json::parse reads it
        std::string rootName; // its "root" object's "name"; empty when it has none
    };

    TemplateCheck() = default;
    TemplateCheck(const TemplateCheck&) = delete;
    TemplateCheck& operator=(const TemplateCheck&) = delete;
    ~TemplateCheck();

    // Starts checking the files at `paths`, each of at most `maxBytes`.
    void start(std::vector<std::string> paths, std::size_t maxBytes);
    // Waits for the checks; one result for each path, in order.
    std::vector<Result> finish();

private:
    // Checks every `stride`-th file from `first`.
    void run(std::size_t first, std::size_t stride);

    std::vector<std::string> paths_;
    std::size_t maxBytes_ = 0;
    std::vector<Result> results_;
    std::vector<std::thread> workers_;
};

} // namespace rt::content
