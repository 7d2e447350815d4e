// wav_tones: writes the game's placeholder sound clips, short distinct tones, into a content tree.
//
//   wav_tones --out <dir>
//
//   <dir>/bundleresources/Audio/Effect/<effect>.wav         every one-shot effect but None
//   <dir>/bundleresources/Audio/EffectLooping/<loop>.wav    every looping effect but None (seamless loops)
//   <dir>/bundleresources/Audio/Music/<track>.wav           every music track but None (a few seconds)
//   <dir>/.wav_tones.stamp                                  written last, for the build's dependency
//
// The clips are 16-bit mono at 22050 Hz. Each effect has its own pitch, wave shape and length
// (0.1 to 0.5 s, with a short attack and a decay); the output depends on nothing but the clip names, so
// the same build always writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AudioEffectClips.h"
#include "core/AudioEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/serialize/EnumNames.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

enum class Shape { Sine, Triangle, Square, Saw };

// One period of the shape at phase in [0, 1), in [-1, 1].
double Wave(Shape shape, double phase) {
    switch (shape) {
        case Shape::Sine: return std::sin(kTwoPi * phase);
        case Shape::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Shape::Square: return phase < 0.5 ? 0.6 : -0.6;  // quieter: it is the loudest shape
        case Shape::Saw:
        default: return 0.8 * (2.0 * phase - 1.0);
    }
}

double Fraction(double x) { return x - std::floor(x); }

// A one-shot: a tone gliding from hz to hz × glide, 5 ms attack, exponential decay.
std::vector<float> Effect(double hz, double glide, Shape shape, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = hz * std::pow(glide, t / seconds);
        phase = Fraction(phase + f / kRate);
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (seconds - t) / 0.01);
        const double decay = std::exp(-3.0 * t / seconds);
        out[static_cast<size_t>(i)] = static_cast<float>(0.5 * attack * release * decay * Wave(shape, phase));
    }
    return out;
}

// A loop of exactly `seconds`: every partial has a whole number of cycles in it, so it repeats seamlessly.
std::vector<float> Loop(const std::vector<int>& cyclesPerLoop, Shape shape, double seconds, int pulsesPerLoop) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / frames;  // position in the loop, [0, 1)
        double v = 0.0;
        for (size_t k = 0; k < cyclesPerLoop.size(); ++k) v += Wave(shape, Fraction(x * cyclesPerLoop[k])) / (1.0 + k);
        double gain = 0.35;
        if (pulsesPerLoop > 0) gain *= 0.3 + 0.7 * std::pow(1.0 - Fraction(x * pulsesPerLoop), 3.0);
        out[static_cast<size_t>(i)] = static_cast<float>(gain * v / static_cast<double>(cyclesPerLoop.size()));
    }
    return out;
}

// A short melody: notes of 0.25 s (semitones above `baseHz`), each with its own attack and decay,
// repeated to fill `seconds`.
std::vector<float> Music(double baseHz, const std::vector<int>& notes, Shape shape, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    const int noteFrames = kRate / 4;
    std::vector<float> out(static_cast<size_t>(frames));
    double phase = 0.0, bassPhase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const int n = i / noteFrames;
        const double t = static_cast<double>(i % noteFrames) / kRate;
        const double f = baseHz * std::pow(2.0, notes[static_cast<size_t>(n) % notes.size()] / 12.0);
        phase = Fraction(phase + f / kRate);
        bassPhase = Fraction(bassPhase + baseHz * 0.5 / kRate);
        const double env = std::min(1.0, t / 0.01) * std::exp(-4.0 * t);
        const double edge = std::min(1.0, std::min(static_cast<double>(i), static_cast<double>(frames - 1 - i)) / (0.02 * kRate));
        const double v = 0.3 * env * Wave(shape, phase) + 0.12 * std::sin(kTwoPi * bassPhase);
        out[static_cast<size_t>(i)] = static_cast<float>(edge * v);
    }
    return out;
}

bool Write(const fs::path& file, const std::vector<float>& samples) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = engine::AudioClip::EncodeWav16(1, kRate, samples);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
        std::fprintf(stderr, "wav_tones: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: wav_tones --out <dir>\n");
        return 2;
    }
    const fs::path root = argv[2];
    const fs::path audio = root / "bundleresources" / "Audio";
    bool ok = true;
    int written = 0;

    constexpr Shape kShapes[] = {Shape::Sine, Shape::Triangle, Shape::Square, Shape::Saw};
    for (const auto& entry : EnumNames(AudioEffectClips{})) {
        const int id = static_cast<int>(entry.value);
        if (id == 0) continue;
        // A different pitch for each (a semitone apart, over four octaves), shape, length and glide.
        const double hz = 220.0 * std::pow(2.0, (id * 7 % 48) / 12.0);
        const double seconds = 0.1 + 0.1 * (id % 5);
        const double glide = id % 3 == 0 ? 1.5 : (id % 3 == 1 ? 1.0 : 0.7);
        ok = Write(audio / "Effect" / (std::string(entry.name) + ".wav"), Effect(hz, glide, kShapes[id % 4], seconds)) && ok;
        ++written;
    }

    using Brisko::Base::AudioEffectLoopingClips;
    using Brisko::Base::BackgroundMusic;
    for (const auto& entry : EnumNames(AudioEffectLoopingClips{})) {
        std::vector<float> samples;
        switch (entry.value) {
            case AudioEffectLoopingClips::SFX_Ambient_Wind: samples = Loop({97, 131, 173, 229}, Shape::Sine, 2.0, 0); break;
            case AudioEffectLoopingClips::SFX_Wheel_Spin: samples = Loop({880, 1320}, Shape::Triangle, 1.0, 12); break;
            case AudioEffectLoopingClips::SFX_Stunt_Jump_Jet: samples = Loop({110, 165, 331}, Shape::Saw, 1.0, 0); break;
            case AudioEffectLoopingClips::SFX_Countdown: samples = Loop({988}, Shape::Square, 1.0, 1); break;
            case AudioEffectLoopingClips::None:
            default: continue;
        }
        ok = Write(audio / "EffectLooping" / (std::string(entry.name) + ".wav"), samples) && ok;
        ++written;
    }

    for (const auto& entry : EnumNames(BackgroundMusic{})) {
        std::vector<float> samples;
        switch (entry.value) {
            case BackgroundMusic::In_Game_Theme_1: samples = Music(196.0, {0, 7, 12, 7, 3, 10, 15, 10}, Shape::Saw, 4.0); break;
            case BackgroundMusic::Menu: samples = Music(261.6, {0, 4, 7, 12, 7, 4, 9, 5}, Shape::Triangle, 4.0); break;
            case BackgroundMusic::Win_Loop: samples = Music(293.7, {0, 4, 7, 11, 12, 11, 7, 4}, Shape::Sine, 3.0); break;
            case BackgroundMusic::None:
            default: continue;
        }
        ok = Write(audio / "Music" / (std::string(entry.name) + ".wav"), samples) && ok;
        ++written;
    }

    if (!ok) return 1;
    std::ofstream stamp(root / ".wav_tones.stamp", std::ios::trunc);
    stamp << written << " clips\n";
    std::printf("wav_tones: %d clips under %s\n", written, audio.string().c_str());
    return 0;
}
