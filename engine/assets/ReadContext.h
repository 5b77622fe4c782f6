#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

using Json = nlohmann::json;

// Lenient reads are what the game does at run time: unknown keys are skipped so older builds
// can read newer content. Strict reads are the content checker's: unknown keys are problems
// and referenced asset files must exist.
enum class ReadMode { Lenient, Strict };

// A field that points at another object of the same template or scene ("@Body/Volume"). It
// is bound once the whole tree exists, since the target may come later in the file.
struct PendingReference {
    // Path of child names from the template root ("" is the root itself); in a scene the
    // first name is a root object's.
    std::string objectPath;
    // Where the field is, for messages.
    std::string pointer;
    // Stores the target in the field; returns a problem ("no Volume on ...") or "".
    std::function<std::string(GameObject& target)> bind;
};

// Where a read is in a JSON document, and what becomes of a problem found there: it throws an
// AssetError at once, or, when a list is given, is added to it and the read goes on so that
// one pass reports everything wrong with a file.
class ReadContext {
public:
    ReadContext(std::string file, ReadMode mode, std::vector<std::string>* problems = nullptr);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const std::string& File() const { return file_; }
    ReadMode Mode() const { return mode_; }
    bool Strict() const { return mode_ == ReadMode::Strict; }

    // JSON pointer of the value being read: "/children/0/name", or "/" for the document.
    std::string Pointer() const;

    // Steps into a key or an array element for as long as it lives.
    class Scope {
    public:
        ~Scope() { context_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class ReadContext;
        explicit Scope(ReadContext& context) : context_(context) {}
        ReadContext& context_;
    };
    [[nodiscard]] Scope Key(std::string_view key);
    [[nodiscard]] Scope Index(std::size_t index);

    // "<file>: <pointer>: <message>".
    void Problem(std::string_view message);
    void ProblemAt(const std::string& pointer, std::string_view message);
    // Problems recorded by this context so far (always 0 when problems throw).
    int ProblemCount() const { return problemCount_; }

    // Object references are only meaningful where there is a tree to point into.
    bool AcceptsReferences() const { return acceptsReferences_; }
    void SetAcceptsReferences(bool accepts) { acceptsReferences_ = accepts; }
    void AddReference(std::string objectPath, std::function<std::string(GameObject&)> bind);
    std::vector<PendingReference>& References() { return references_; }

private:
    void Pop();

    std::string file_;
    ReadMode mode_;
    std::vector<std::string>* problems_;
    int problemCount_ = 0;
    std::string pointer_;
    std::vector<std::size_t> marks_;
    bool acceptsReferences_ = false;
    std::vector<PendingReference> references_;
};

// Parses a JSON document; a syntax error becomes "<file>: parse error at line L, column C: ...".
Json ParseJson(std::string_view text, const std::string& file);

}  // namespace engine
