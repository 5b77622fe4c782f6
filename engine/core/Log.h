#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Developer-facing log lines. Player-facing code never shows these.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces where lines go (tests capture them); an empty sink restores stderr.
    static void SetSink(Sink sink);

private:
    Log() = delete;
};

// Captures every log line while alive, for tests that assert on what was logged.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::string& Text() const { return text_; }
    int Count() const { return count_; }

private:
    std::string text_;
    int count_ = 0;
};

}  // namespace engine
