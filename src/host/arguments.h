// Reading a host's command line word by word: an option, then the value it takes.
#pragma once

#include <string>

#include "platform/core/text.h"

namespace rt::host {

class Arguments {
public:
    Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // The next word, or false at the end.
    bool next(std::string& word) {
        if (at_ >= argc_) return false;
        word = argv_[at_++];
        return true;
    }
    // The word after an option, as its value.
    bool value(std::string& out) { return next(out); }
    // The value as a whole number no lower than `lo`.
    bool number(int& out, int lo) {
        std::string v;
        return value(v) && tryParseInt(v, out) && out >= lo;
    }

private:
    int argc_;
    char** argv_;
    int at_ = 0;
};

} // namespace rt::host
