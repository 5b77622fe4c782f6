/*
 * Tracks the place in a JSON document while it is read, so that problems and pending object
 * references can name it. Key and Index append a step to the pointer and Pop removes it again;
 * without a problem list, the first problem throws.
 */
#include "engine/assets/ReadContext.h"

#include "engine/assets/AssetError.h"

namespace engine {

ReadContext::ReadContext(std::string file, ReadMode mode, std::vector<std::string>* problems)
    : file_(std::move(file)), mode_(mode), problems_(problems) {}

std::string ReadContext::Pointer() const {
    return pointer_.empty() ? std::string("/") : pointer_;
}

ReadContext::Scope ReadContext::Key(std::string_view key) {
    // The old length is the mark Pop cuts back to: after Key("a") and Index(2) the pointer is /a/2
    // with marks 0 and 2, and Pop restores /a. Scopes must therefore end in reverse order.
    marks_.push_back(pointer_.size());
    pointer_ += '/';
    // JSON pointer escapes, so a key holding '/' still names one step.
    for (char c : key) {
        // Example: the key a/b~c is appended as a~1b~0c.
        if (c == '~') {
            pointer_ += "~0";
        } else if (c == '/') {
            pointer_ += "~1";
        } else {
            pointer_ += c;
        }
    }
    return Scope(*this);
}

ReadContext::Scope ReadContext::Index(std::size_t index) {
    marks_.push_back(pointer_.size());
    pointer_ += '/';
    pointer_ += std::to_string(index);
    return Scope(*this);
}

void ReadContext::Pop() {
    pointer_.resize(marks_.back());
    marks_.pop_back();
}

void ReadContext::Problem(std::string_view message) {
    ProblemAt(Pointer(), message);
}

void ReadContext::ProblemAt(const std::string& pointer, std::string_view message) {
    std::string line = file_ + ": " + pointer + ": ";
    line += message;
    if (problems_ == nullptr) {
        throw AssetError(line);
    }
    // Counted only when collecting; AddDescribed compares this count to see whether validation
    // found anything.
    ++problemCount_;
    problems_->push_back(std::move(line));
}

void ReadContext::AddReference(std::string objectPath,
                               std::function<std::string(GameObject&)> bind) {
    if (!acceptsReferences_) {
        Problem("object references (\"@...\") only work inside templates and scenes");
        return;
    }
    // The pointer is stored now, because it will have moved on when the reference is bound.
    references_.push_back(PendingReference{std::move(objectPath), Pointer(), std::move(bind)});
}

Json ParseJson(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix: the rest already
        // says where ("parse error at line 3, column 5: ...").
        std::string what = e.what();
        const std::size_t start = what.find("] ");
        if (start != std::string::npos) {
            what.erase(0, start + 2);
        }
        // Broken JSON throws even when problems are being collected, as there is no document to go
        // on reading.
        throw AssetError(file + ": " + what);
    }
}

}  // namespace engine
