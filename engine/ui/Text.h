#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

// Where a text block sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A stretch of text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A string drawn in the rect. Measuring and drawing glyphs is the renderer's job; this holds
// what to draw and splits rich text into coloured runs.
class Text : public Graphic {
public:
    static constexpr int kDefaultFontSize = 36;

    // Named GetText/SetText because a member cannot share the class's name.
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Copies text into the text's own storage, which keeps its capacity: for a text rewritten
    // during play, with ReserveText, nothing is allocated.
    void AssignText(std::string_view text) { text_.assign(text); }
    // Room for texts of up to size bytes.
    void ReserveText(std::size_t size) { text_.reserve(size); }
    // Points at the canvas's scale; values below 1 are raised to 1.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    // Whether colour tags in the text are honoured or shown as written.
    bool RichText() const { return richText_; }
    void SetRichText(bool richText) { richText_ = richText; }

    // The runs to draw: the parsed text when richText is on, else the whole text in the
    // graphic's colour.
    std::vector<TextRun> Runs() const;
    // The characters that are drawn, tags taken out.
    std::string PlainText() const;

    // Splits text at colour tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB> or a named
    // colour (<color=red>, quotes allowed, names in any case), closed by </color>. Tags nest;
    // a tag left open colours the rest of the text. Anything else in angle brackets, a colour
    // that cannot be read and a </color> with nothing open stay in the text as written.
    // Untagged text has baseColor; empty runs are dropped and neighbours of one colour merged.
    static std::vector<TextRun> ParseRichText(
        std::string_view text, const engine::Color& baseColor = engine::Color::White());
    static std::string StripRichText(std::string_view text);
    // The named colours of rich text (the web colour names); nullopt for unknown names.
    static std::optional<engine::Color> NamedColor(std::string_view name);

private:
    std::string text_;
    int fontSize_ = kDefaultFontSize;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

}  // namespace engine
