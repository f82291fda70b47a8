#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/EnvelopeView.h"

#include <cmath>
#include <memory>
#include <optional>

namespace
{
// A 240 x 120 view: box (4, 4, 232, 112), so the contour's area starts at (13, 12), is 214 wide and
// 96 high, and its baseline is y = 108.
constexpr float left = 13.0f, width = 214.0f, height = 96.0f, bottom = 108.0f;

struct EnvelopeRig
{
    void set (int parameter, float value)
    {
        auto* p = processor->parameters.getParameter (tesk::specs[(size_t) parameter].id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Attack, decay, sustain and release of the envelope whose attack parameter is first.
    void setStages (int first, float a, float d, float s, float r)
    {
        set (first, a);
        set (first + 1, d);
        set (first + 2, s);
        set (first + 3, r);
    }

    tesk::test::PixelReader render (EnvelopeView& view) const
    {
        view.setBounds (0, 0, 240, 120);
        return tesk::test::PixelReader (tesk::test::paintComponent (view));
    }

    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
};

// How far a pixel has gone from the plot background towards the accent: 0 untouched, 1 the full accent.
float accentShare (juce::Colour pixel, juce::Colour accent)
{
    const auto background = ui::activePalette.background;
    const float d[] = { accent.getFloatRed() - background.getFloatRed(), accent.getFloatGreen() - background.getFloatGreen(),
                        accent.getFloatBlue() - background.getFloatBlue() };
    const float p[] = { pixel.getFloatRed() - background.getFloatRed(), pixel.getFloatGreen() - background.getFloatGreen(),
                        pixel.getFloatBlue() - background.getFloatBlue() };
    return (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The height of the stroke in one pixel column: the centre of the pixels it covers, weighed by coverage.
// The faint fill below the stroke stays under the threshold.
std::optional<float> strokeY (const tesk::test::PixelReader& pixels, int x, juce::Colour accent)
{
    float sum = 0.0f, weight = 0.0f;
    for (int y = 8; y < 113; ++y)
    {
        const float share = accentShare (pixels.at (x, y), accent);
        if (share > 0.3f)
        {
            sum += share * ((float) y + 0.5f);
            weight += share;
        }
    }
    if (weight == 0.0f)
        return std::nullopt;
    return sum / weight;
}

struct Stages
{
    float attack, decay, sustain, release;

    float total() const { return attack + decay + release + 0.4f; }
    float xA() const { return left + width * attack / total(); }
    float xD() const { return xA() + width * decay / total(); }
    float xS() const { return xD() + width * 0.4f / total(); }
};

// Expected stroke heights at three places in each stage, with the stage's curve given as an exponent.
void expectContour (const tesk::test::PixelReader& image, juce::Colour accent, const Stages& s, float attackPower,
                    float decayPower, float releasePower)
{
    const auto check = [&] (const char* stage, float x0, float x1, float u, auto heightAt) {
        const int column = (int) std::floor (x0 + u * (x1 - x0));
        const float uAtColumn = ((float) column + 0.5f - x0) / (x1 - x0);
        const auto y = strokeY (image, column, accent);
        ASSERT_TRUE (y.has_value()) << stage << " column " << column;
        EXPECT_NEAR (*y, bottom - heightAt (uAtColumn) * height, 1.0f) << stage << " at u " << uAtColumn;
    };
    for (const float u : { 0.25f, 0.5f, 0.75f })
    {
        check ("attack", left, s.xA(), u, [&] (float v) { return std::pow (v, attackPower); });
        check ("decay", s.xA(), s.xD(), u,
               [&] (float v) { return s.sustain + std::pow (1.0f - v, decayPower) * (1.0f - s.sustain); });
        check ("release", s.xS(), left + width, u,
               [&] (float v) { return std::pow (1.0f - v, releasePower) * s.sustain; });
    }
}
} // namespace

TEST (EnvelopeView, CurvesShapeTheirOwnStage)
{
    struct Case
    {
        const char* name;
        float attackCurve, decayCurve, releaseCurve;
        float attackPower, decayPower, releasePower;
    };
    const Case cases[] = {
        { "curves at 0 draw straight lines", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f },
        { "attack 1 starts slowly", 1.0f, 0.0f, 0.0f, 4.0f, 1.0f, 1.0f },
        { "attack -1 starts fast", -1.0f, 0.0f, 0.0f, 0.25f, 1.0f, 1.0f },
        { "decay 1, release -1", 0.0f, 1.0f, -1.0f, 1.0f, 4.0f, 0.25f },
        { "release 0.5", 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 2.0f },
    };
    const Stages stages { 1.6f, 0.8f, 0.5f, 0.8f };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        EnvelopeRig rig;
        rig.setStages (EnvelopeView::amplitudeEnvelope, stages.attack, stages.decay, stages.sustain, stages.release);
        rig.set (279, testCase.attackCurve);
        rig.set (280, testCase.decayCurve);
        rig.set (281, testCase.releaseCurve);
        EnvelopeView view (*rig.processor, EnvelopeView::amplitudeEnvelope, ui::activePalette.accent1);
        expectContour (rig.render (view), ui::activePalette.accent1, stages, testCase.attackPower,
                       testCase.decayPower, testCase.releasePower);
    }
}

TEST (EnvelopeView, EachEnvelopeReadsItsOwnParametersAndLevel)
{
    EnvelopeRig rig;
    // Different curves and sustain levels per envelope, so a view reading another's parameters shows it.
    const struct
    {
        int first, curves;
        float sustain, curve, power;
    } envelopes[] = {
        { EnvelopeView::amplitudeEnvelope, 279, 0.5f, 0.5f, 2.0f },
        { EnvelopeView::modulationEnvelope1, 273, 0.3f, -1.0f, 0.25f },
        { EnvelopeView::modulationEnvelope2, 276, 0.7f, 1.0f, 4.0f },
    };
    for (const auto& e : envelopes)
    {
        rig.setStages (e.first, 1.6f, 0.8f, e.sustain, 0.8f);
        for (int i = 0; i < 3; ++i)
            rig.set (e.curves + i, e.curve);
    }
    rig.processor->envelopeLevels[0].store (0.5f);
    rig.processor->envelopeLevels[1].store (0.25f);

    const auto accent = ui::activePalette.accent3;
    EnvelopeView view (*rig.processor, EnvelopeView::modulationEnvelope1, accent);
    // Where the level bar below the box ends: the first unpainted column after its painted ones.
    const auto barEnd = [] (const tesk::test::PixelReader& pixels) {
        int x = 0;
        while (x < 240 && pixels.at (x, 117).getAlpha() == 0)
            ++x;
        while (x < 240 && pixels.at (x, 117).getAlpha() != 0)
            ++x;
        return x;
    };

    for (const auto& e : envelopes)
    {
        SCOPED_TRACE (e.first);
        view.firstParameter = e.first;
        const auto image = rig.render (view);
        expectContour (image, accent, { 1.6f, 0.8f, e.sustain, 0.8f }, e.power, e.power, e.power);

        // The level bar sits below the box, only on the modulation envelopes.
        const float level = e.first == EnvelopeView::modulationEnvelope1 ? 0.5f : 0.25f;
        if (e.first == EnvelopeView::amplitudeEnvelope)
            EXPECT_EQ (barEnd (image), 240) << "a level bar on the amplitude envelope";
        else
            EXPECT_EQ (barEnd (image), (int) std::ceil (left + width * level));
    }
}

TEST (EnvelopeView, FlatAndShortStagesLieWhereTheyShould)
{
    struct Case
    {
        const char* name;
        Stages stages;
        float columns[3];
        float expectedY;
    };
    const Case cases[] = {
        // Sustain 0: the decay ends on the baseline, the plateau lies there, the release is flat.
        { "sustain 0", { 0.5f, 0.5f, 0.0f, 0.5f }, { 130.0f, 160.0f, 215.0f }, bottom },
        // Every time at its minimum: the plateau at the sustain level fills almost the whole width.
        { "shortest times", { 0.001f, 0.005f, 0.6f, 0.005f }, { 24.0f, 120.0f, 218.0f }, bottom - 0.6f * height },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        EnvelopeRig rig;
        const auto& s = testCase.stages;
        rig.setStages (EnvelopeView::amplitudeEnvelope, s.attack, s.decay, s.sustain, s.release);
        EnvelopeView view (*rig.processor, EnvelopeView::amplitudeEnvelope, ui::activePalette.accent1);
        const auto image = rig.render (view);
        for (const float x : testCase.columns)
        {
            const auto y = strokeY (image, (int) x, ui::activePalette.accent1);
            ASSERT_TRUE (y.has_value()) << x;
            EXPECT_NEAR (*y, testCase.expectedY, 0.7f) << x;
        }
    }
}

TEST (EnvelopeView, AccentKeepsItsRoleAcrossAnAppearanceChange)
{
    struct Case
    {
        const char* name;
        juce::Colour ui::Palette::*role;
    };
    const Case cases[] = { { "accent1", &ui::Palette::accent1 }, { "accent3", &ui::Palette::accent3 } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        ui::setAppearance (0, 0, false);
        EnvelopeRig rig;
        EnvelopeView view (*rig.processor, EnvelopeView::modulationEnvelope1, ui::activePalette.*testCase.role);

        const int oldKey = ui::accentId * 8 + ui::themeId;
        ui::setAppearance (3, 1, false);
        ui::refreshComponentColours (view, oldKey);
        const auto now = ui::activePalette.*testCase.role;
        EXPECT_EQ (view.accent, now);

        // The contour is drawn in the new colour: the dot at the attack's peak (76, 12) is wholly covered.
        rig.setStages (EnvelopeView::modulationEnvelope1, 1.0f, 1.0f, 0.5f, 1.0f);
        const auto pixels = rig.render (view);
        EXPECT_GT (pixels.count ({ 72, 8, 9, 9 }, [&] (juce::Colour c) { return c == now; }), 0);
        ui::setAppearance (0, 0, false);
    }
}
