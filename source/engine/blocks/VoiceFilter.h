#pragma once

// One voice filter: a zero-delay-feedback state-variable filter with six responses (12/24 dB low-pass,
// 12/24 dB high-pass, band-pass, notch), resonance with output compensation, tanh drive and a dry/wet mix.
// Every setting glides, so automation, modulation, type changes and switching on or off never click.
//
// Threads: a plain value record that lives inside its voice. tick() and tickAll() run on the audio thread only,
// once per oversampled step; they never allocate, lock, wait or make a virtual call. Construction and copying are
// safe anywhere (the record is trivially copyable and copied whole with its voice). A zeroed record, as a
// voice reset leaves it, is a valid filter that has not been primed.

#include <type_traits>

namespace tesk
{
class VoiceFilterBatch;

struct VoiceFilter
{
    /** Response types, as the "filter1Type" / "filter2Type" parameters number them. */
    enum Type
    {
        lowPass12 = 0,
        lowPass24 = 1,
        highPass12 = 2,
        highPass24 = 3,
        bandPass = 4,
        notch = 5
    };
    static constexpr int numTypes = 6;

    /** Integrator states in pairs: the main stage, the second low-pass stage, the second high-pass stage.
        The engine keeps its voices' states in its filter bank instead, where the lanes read them in place. */
    double state[6] {};
    // The ten smoothed settings below lie side by side, in this order: one glide moves them all at once.
    /** Smoothed weight of each response type. */
    float weights[numTypes] {};
    /** Smoothed wet amount (enable x mix). */
    float wet = 0.0f;
    /** Smoothed cutoff in Hz. */
    float cutoff = 0.0f;
    /** Smoothed resonance 0-1. */
    float resonance = 0.0f;
    /** Smoothed drive in dB. */
    float drive = 0.0f;
    /** The smoothed settings hold real values; false after a reset or after a full bypass. */
    bool primed = false;
    /** Under the resting targets below, the wet amount still moved in the last glide (a fade in or out).
        Kept beside `primed`, where it costs the voice no room. */
    bool wetMoving = false;

    /** The targets (resonance, drive, wet) and factor, and the type, under which the last glide moved nothing
        but the cutoff and the wet amount: while they hold, every later glide would move nothing else either.
        Type -1: none. */
    float restingTargets[4] {};
    int restingType = -1;

    /** Values that depend only on the smoothed resonance or drive. They are recomputed only when those
        change, with the same arithmetic, so caching never alters a result. Zeroed they count as empty. */
    struct Derived
    {
        bool resonanceValid = false;    // k and compensation match `resonance`
        float resonance = 0.0f;
        double k = 0.0;
        double compensation = 0.0;      // 1 / sqrt (q / 0.70710678)

        bool driveValid = false;
        float driveDb = 0.0f;
        double driveGain = 0.0;
        double driveInverseRootGain = 0.0; // 1 / sqrt (driveGain): the drive's output level, as a factor
    };
    Derived derived;

    /** The smoothed settings as the filter lanes read them, in doubles: rewritten by every glide that moves
        a setting (the cutoff by every glide), so a settled filter hands its lane nothing new. */
    struct LaneSettings
    {
        double cutoffHz = 0.0;
        double k = 0.0;
        double compensation = 0.0;
        double wet = 0.0;
        double weights[numTypes] {};
        double driven = 0.0;        // 1 where the drive is on, else 0
        double driveGain = 1.0;            // 1 without drive
        double driveInverseRootGain = 1.0; // 1 without drive
    };
    LaneSettings lane;

    /** Filters one oversampled step and returns the output.
        enable 0 or 1; type 0-5 (clamped); cutoffHz already key-tracked (held to 20 Hz ... min (0.1125 x rate,
        20 kHz)); resonance 0-1; driveDb 0-24; mix 0-1; sampleRate the oversampled rate; smoothing the
        one-pole factor every setting moves by per step. A switched-off filter whose wet amount has faded out
        returns its input untouched; a non-finite input yields 0 for that step and resets the stages. */
    float tick (float input, float enable, int type, float cutoffHz, float resonanceTarget, float driveDb, float mix,
                double sampleRate, float smoothing) noexcept
    {
        if (passesThrough (enable, mix))
            return input;
        return tickActive (input, enable, type, cutoffHz, resonanceTarget, driveDb, mix, sampleRate, smoothing);
    }

    /** True when the filter is switched off and its wet amount has faded: it then settles as a bypassed
        filter and its output for this step is its input, untouched. Kept inline, as most voices carry at
        least one such filter. */
    bool passesThrough (float enable, float mix) noexcept
    {
        if (! (enable * mix < 1.0e-8f && wet < 1.0e-7f))
            return false;
        if (primed)
            bypass();
        wet = 0.0f;
        return true;
    }

    /** One filter's input and settings for a step of tickAll(), and the output it leaves there. */
    struct Job
    {
        VoiceFilter* filter;
        float input, enable;
        int type;
        float cutoffHz, resonance, driveDb, mix;
        float output;
    };

    /** Ticks the filter of every job once, several side by side; each output is what tick() would return
        with the same arguments. The filters must be distinct. */
    static void tickAll (Job* jobs, int count, double sampleRate, float smoothing) noexcept;

    /** The highest cutoff the filter takes at an oversampled rate: min (0.1125 x rate, 20 kHz). */
    static double cutoffCeilingHz (double sampleRate) noexcept;

    /** What a glide moved: only the cutoff (`lane` holds as it was but for lane.cutoffHz), the cutoff and wet
        amount (lane.cutoffHz and lane.wet rewritten), other settings (`lane` rewritten whole), or it primed
        the filter (`lane` rewritten, the stages start from silence). */
    enum class Glided
    {
        cutoff,
        wet,
        settings,
        primed
    };

    /** The cutoff a glide heads for: cutoffHz held to 20 Hz ... cutoffCeilingHz. */
    static float cutoffTargetHz (float cutoffHz, double cutoffCeilingHz) noexcept;

    /** The one step a glide takes while every other setting rests (see `restingTargets`): the cutoff alone
        moves toward `cutoffTarget`. glide() takes the same step then, so a caller that knows the filter rests
        under the same targets may take it in place of glide(); `lane` is then left as it was. */
    void glideRestingCutoff (float cutoffTarget, float smoothing) noexcept;

    /** The wet amount's step in the same glide, while `wetMoving`: returns true, with `wet` and lane.wet
        moved, unless the step moves it no more (then `wetMoving` turns false). */
    bool glideRestingWet (float wetTarget, float smoothing) noexcept;

    /** Moves the smoothed settings one step toward the job's (its filter, input and output are not read).
        Call only for a filter that does not pass its input through this step. */
    Glided glide (const Job& job, double cutoffCeilingHz, float smoothing) noexcept;

private:
    void bypass() noexcept;
    float tickActive (float input, float enable, int type, float cutoffHz, float resonanceTarget, float driveDb,
                      float mix, double sampleRate, float smoothing) noexcept;
};

static_assert (std::is_trivially_copyable_v<VoiceFilter>, "voices copy their filters whole on the audio thread");
} // namespace tesk
