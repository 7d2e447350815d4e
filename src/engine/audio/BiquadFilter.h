/*
 * Filters two channels with coefficients that Configure() derives and a signal history that
 * Process() carries from sample to sample. Until Configure() runs, the initial coefficients pass
 * the input through unchanged. Reconfiguring keeps the history, so the sound continues across a
 * change of cutoff.
 */
#pragma once
// A second-order (12 dB/octave) low-pass filter, direct form I, one state per channel. Engine-internal.
#include <cmath>

namespace engine {

struct BiquadLowPass {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
    float cutoff = -1.0f, q = -1.0f;
    int rate = 0;

    void Configure(float cutoffHz, float resonance, int sampleRate) {
        // The raw arguments are compared, before clamping, so repeated calls with the same
        // settings skip the trigonometry.
        if (cutoffHz == cutoff && resonance == q && sampleRate == rate) return;
        cutoff = cutoffHz;
        q = resonance;
        rate = sampleRate;
        // The cutoff stays below half the rate, where alpha would fall to zero and the filter
        // would lose its damping; at 48000 Hz the limit is 23520.
        float fc = std::fmax(10.0f, std::fmin(cutoffHz, 0.49f * static_cast<float>(sampleRate)));
        float res = std::fmax(0.1f, resonance);
        float w0 = 2.0f * 3.14159265358979f * fc / static_cast<float>(sampleRate);
        float cw = std::cos(w0), alpha = std::sin(w0) / (2.0f * res);
        float a0 = 1.0f + alpha;
        b0 = (1.0f - cw) * 0.5f / a0;
        b1 = (1.0f - cw) / a0;
        b2 = b0;
        a1 = -2.0f * cw / a0;
        a2 = (1.0f - alpha) / a0;
    }

    float Process(int channel, float x) {
        float y = b0 * x + b1 * x1[channel] + b2 * x2[channel] - a1 * y1[channel] - a2 * y2[channel];
        // The older slot must take the previous sample before that one is overwritten.
        x2[channel] = x1[channel];
        x1[channel] = x;
        y2[channel] = y1[channel];
        y1[channel] = y;
        return y;
    }

    // Forgets the signal history (after a bypass, so the filter starts clean).
    void ResetState() {
        for (int c = 0; c < 2; ++c) x1[c] = x2[c] = y1[c] = y2[c] = 0.0f;
    }
};

}  // namespace engine
