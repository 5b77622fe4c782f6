/*
 * Splits a string with colour tags into runs of one colour each, and looks up the colour names
 * those tags may use. The parser walks the text from left to right, gathers plain characters in a
 * pending buffer and keeps the open colours on a stack. At each tag it honours, it first flushes
 * the buffer in the colour that held until then and only after that changes the stack. The plain
 * text is taken from the same parser, so both views agree on what counts as a tag.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

char Lower(char c) {
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127, hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

struct NamedColorEntry {
    std::string_view name;
    std::string_view hex;
};

// The 23 must match the rows: one row too many does not compile, one too few leaves an entry with
// an empty name.
constexpr std::array<NamedColorEntry, 23> kNamedColors = {{
    {"aqua", "00FFFF"},    {"black", "000000"},    {"blue", "0000FF"},      {"brown", "A52A2A"},
    {"cyan", "00FFFF"},    {"darkblue", "00008B"}, {"fuchsia", "FF00FF"},   {"gray", "808080"},
    {"green", "008000"},   {"grey", "808080"},     {"lightblue", "ADD8E6"}, {"lime", "00FF00"},
    {"magenta", "FF00FF"}, {"maroon", "800000"},   {"navy", "000080"},      {"olive", "808000"},
    {"orange", "FFA500"},  {"purple", "800080"},   {"red", "FF0000"},       {"silver", "C0C0C0"},
    {"teal", "008080"},    {"white", "FFFFFF"},    {"yellow", "FFFF00"},
}};

std::optional<Color> ParseColorValue(std::string_view value) {
    // Both ends must hold the same quote: 'red' in single quotes becomes red, while a lone quote
    // fails the size check and later matches no name.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty()) {
        return std::nullopt;
    }
    if (value.front() == '#') {
        return Color::FromHex(value);
    }
    return Text::NamedColor(value);
}

// The run list grows run by run; text of the colour the last run has is appended to it.
void Append(std::vector<TextRun>& runs, std::string& pending, const Color& color) {
    if (pending.empty()) {
        return;
    }
    // Merging shows with an empty tag pair: "a<color=red></color>b" gives the one run "ab", since
    // the tags add no text and b has the same colour as a.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += pending;
    } else {
        runs.push_back(TextRun{pending, color});
    }
    pending.clear();
}

}  // namespace

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
}

std::vector<TextRun> Text::Runs() const {
    if (richText_) {
        return ParseRichText(text_, Color());
    }
    if (text_.empty()) {
        return {};
    }
    return {TextRun{text_, Color()}};
}

std::string Text::PlainText() const {
    return richText_ ? StripRichText(text_) : text_;
}

std::optional<engine::Color> Text::NamedColor(std::string_view name) {
    for (const NamedColorEntry& entry : kNamedColors) {
        if (EqualsIgnoringCase(entry.name, name)) {
            return engine::Color::FromHex(entry.hex);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> Text::ParseRichText(std::string_view text, const engine::Color& baseColor) {
    static constexpr std::string_view kOpen = "color=";
    static constexpr std::string_view kClose = "/color";

    std::vector<TextRun> runs;
    std::vector<engine::Color> open;
    std::string pending;
    const auto current = [&]() { return open.empty() ? baseColor : open.back(); };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i + 1);
            if (end != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, end - i - 1);
                if (EqualsIgnoringCase(tag, kClose) && !open.empty()) {
                    Append(runs, pending, current());
                    open.pop_back();
                    i = end + 1;
                    continue;
                }
                if (StartsWithIgnoringCase(tag, kOpen)) {
                    if (const auto color = ParseColorValue(tag.substr(kOpen.size()))) {
                        // Flush before the push: in "a<color=red>b" the a still gets the base
                        // colour, and only b, flushed at the end, is red.
                        Append(runs, pending, current());
                        open.push_back(*color);
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        // Not a tag we honour: the character is text. Moving on by one character lets a
        // stray '<' before a real tag ("a<<color=red>b") leave that tag intact.
        pending += text[i];
        ++i;
    }
    Append(runs, pending, current());
    return runs;
}

std::string Text::StripRichText(std::string_view text) {
    std::string plain;
    // The default base colour does not matter here, since only the text of the runs is read.
    for (const TextRun& run : ParseRichText(text)) {
        plain += run.text;
    }
    return plain;
}

}  // namespace engine
