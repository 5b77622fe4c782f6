// lanechase-soundgen: synthesises the game's sound clips into WAV files, or checks that the
// committed clips are still what the synthesiser makes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DurableFile.h"
#include "tools/soundgen/SoundSynth.h"

namespace {

// Goes to stdout when asked for and to stderr after a usage error. The sample rate, clip names and
// exit codes are written out by hand, so they must be kept in step with the synthesiser and main.
constexpr const char* kHelp =
    "Usage: lanechase-soundgen [--check] OUTDIR\n"
    "\n"
    "Writes the game's clips (mono 16-bit PCM WAV, 22050 Hz) into OUTDIR, creating it when\n"
    "needed: EngineHum.wav (a 2 s seamless loop), CollisionThud.wav, Crash.wav,\n"
    "BoostWhoosh.wav, CoinChime.wav, UIClick.wav, FinishChime.wav. The output is the same on\n"
    "every run.\n"
    "With --check nothing is written: the exit code is 1 when a clip in OUTDIR is missing or\n"
    "differs from a fresh synthesis.\n"
    "\n"
    "Exit codes: 0 done, 1 write error or drift, 2 usage error.\n";

// Returns false when the file cannot be opened. An empty file gives true and no bytes, which then
// differs from any encoded clip because a WAV has a header.
bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::string> arguments;
    // Options may stand before or after the folder, and help ends the run as soon as it is
    // reached. Other words are collected, and there must be exactly one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argument == "--check") {
            check = true;
        } else {
            arguments.emplace_back(argument);
        }
    }
    if (arguments.size() != 1) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    const std::filesystem::path outDir = arguments.front();
    // Check mode skips this step so that it writes nothing; a missing folder then shows up as
    // missing clips. A folder that already exists is not an error.
    if (!check) {
        std::error_code error;
        std::filesystem::create_directories(outDir, error);
        if (error) {
            std::fprintf(stderr, "lanechase-soundgen: cannot create %s\n", outDir.c_str());
            return 1;
        }
    }

    // Problems are counted instead of ending the run, so one run names every clip that failed.
    int problems = 0;
    // Each clip is written beside its file and renamed over it, so an interrupted run leaves
    // the old file.
    for (const soundgen::SynthClip& clip : soundgen::SynthesizeAll()) {
        const std::vector<std::uint8_t> wav =
            soundgen::EncodeWav(clip.samples, soundgen::kSampleRate);
        const std::filesystem::path path = outDir / clip.fileName;
        if (check) {
            std::vector<std::uint8_t> committed;
            // The whole file is compared, header included, so a changed sample rate counts as
            // drift just as changed samples do.
            if (!ReadFile(path, committed) || committed != wav) {
                std::fprintf(stderr, "%s is missing or out of date; regenerate it\n", path.c_str());
                ++problems;
            }
        } else if (!engine::WriteFileDurably(path.string(), std::as_bytes(std::span(wav)),
                                             engine::FileAccess::Shared)) {
            std::fprintf(stderr, "lanechase-soundgen: cannot write %s\n", path.c_str());
            ++problems;
        }
    }
    // The count is reduced to 0 or 1 because exit code 2 stands for a usage error.
    return problems == 0 ? 0 : 1;
}
