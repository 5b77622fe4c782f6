/*
 * Sends log lines to one process-wide sink, or to stderr while that sink is empty.
 * ScopedLogCapture installs a sink that appends to its own text.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // A string_view need not end in a null character, so the length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

ScopedLogCapture::ScopedLogCapture() {
    Log::SetSink([this](LogLevel level, std::string_view message) {
        text_ += LevelName(level);
        text_ += ": ";
        text_ += message;
        text_ += '\n';
        ++count_;
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    // The sink holds a pointer to this object, so it must go before the object does. Lines then
    // return to stderr, not to a sink set earlier.
    Log::SetSink({});
}

}  // namespace engine
