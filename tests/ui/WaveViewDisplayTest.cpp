#include "WaveViewTestSupport.h"

#include <cstdlib>
#include <optional>

#include "engine/voice/Engine.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"

namespace
{
using wavetest::ViewFixture;
using tesk::test::PixelReader;

/** How far a pixel is from the plot's background, summed over the channels (0 to 765). */
int tint (const PixelReader& pixels, int x, int y)
{
    const auto bg = ui::activePalette.background;
    int most = 0;
    for (int dy = -1; dy <= 1; ++dy)
    {
        const auto c = pixels.at (x, y + dy);
        most = std::max (most, std::abs (c.getRed() - bg.getRed()) + std::abs (c.getGreen() - bg.getGreen())
                                   + std::abs (c.getBlue() - bg.getBlue()));
    }
    return most;
}

/** The rows the plot draws a value at, as the view maps it. */
int rowOf (const WaveView& view, float v)
{
    const auto p = view.plot();
    return (int) std::round (p.getY() + 0.5f * p.getHeight() - 0.44f * p.getHeight() * v);
}

bool nearGrid (const WaveView& view, int x, int y)
{
    const auto p = view.plot();
    for (int i = 0; i <= 8; ++i)
        if (std::abs (x - (int) (p.getX() + p.getWidth() * (float) i / 8.0f)) < 3)
            return true;
    for (int j = 0; j <= 4; ++j)
        if (std::abs (y - (int) (p.getY() + p.getHeight() * (float) j / 4.0f)) < 3)
            return true;
    return false;
}

struct WaveViewDisplay : ViewFixture
{
    /** A column of oscillator A's view where the stored frame and the played one lie far apart, away from the
        grid, with the rows of both curves there. */
    struct Column
    {
        int x, rawRow, warpedRow;
    };

    std::optional<Column> separatedColumn (const WaveView& view)
    {
        const auto bank = processor->currentBank (0);
        std::array<float, tesk::numParams> values {};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = processor->parameterValues[i]->load();
        const auto p = view.plot();
        const int columns = (int) p.getWidth();
        for (int i = 20; i < columns - 20; ++i)
        {
            const double u = (double) i / columns;
            const int k = (int) (1024.0 * u);
            const float r = (float) (1024.0 * u - k);
            const float raw = bank->mips[0][0][k] * (1.0f - r) + bank->mips[0][0][(k + 1) % 1024] * r;
            const float warped = tesk::Engine::osc (*bank, u, values, 0, 110.0, 192000.0, 0.0f, false, nullptr);
            const Column c { (int) p.getX() + i, rowOf (view, raw), rowOf (view, warped) };
            if (std::abs (c.rawRow - c.warpedRow) > 14 && ! nearGrid (view, c.x, c.rawRow) && ! nearGrid (view, c.x, c.warpedRow))
                return c;
        }
        return std::nullopt;
    }
};
} // namespace

// Behind a warped oscillator the stored frame shows as a faint line; raw, it is the curve itself; while
// drawing, only the drawing shows.
TEST_F (WaveViewDisplay, TheFaintRawLineOnlyBehindAWarpedViewThatIsNotDrawing)
{
    auto& view = makeView (0);
    setParameter (1, 0.8f); // bend
    setParameter (5, 0.6f); // phase distortion
    const auto column = separatedColumn (view);
    ASSERT_TRUE (column.has_value());
    const int x = column->x;

    PixelReader warped (tesk::test::paintComponent (view));
    const int faint = tint (warped, x, column->rawRow);
    EXPECT_GT (faint, 25);
    EXPECT_LT (faint, 160);
    EXPECT_GT (tint (warped, x, column->warpedRow), 300);

    view.warped = false;
    PixelReader raw (tesk::test::paintComponent (view));
    EXPECT_GT (tint (raw, x, column->rawRow), 300);
    EXPECT_LT (tint (raw, x, column->warpedRow), 12);

    // A drawing over the column: neither the stored nor the played frame is drawn there.
    view.warped = true;
    const float drawnValue = 0.5f * (float) (column->rawRow < column->warpedRow ? -1 : 1) * 1.6f;
    const auto p = view.plot();
    view.mouseDown (mouse (view, { std::max ((float) x - 30.0f, p.getX() + 1.0f), rowOf (view, drawnValue) + 0.0f }));
    view.mouseDrag (mouse (view, { (float) x + 30.0f, rowOf (view, drawnValue) + 0.0f }));
    ASSERT_GT (std::abs (rowOf (view, drawnValue) - column->rawRow), 8);
    PixelReader drawing (tesk::test::paintComponent (view));
    EXPECT_LT (tint (drawing, x, column->rawRow), 12);
    EXPECT_GT (tint (drawing, x, rowOf (view, drawnValue)), 300);
    view.mouseUp (mouse (view, { (float) x + 30.0f, p.getY() }));
}

// The oscillator's marker sits at its scan position on the track; a motion view's at the source's level.
TEST_F (WaveViewDisplay, MarkersFollowTheScanAndTheLevel)
{
    auto& osc = makeView (1);
    auto& lfo = makeView (-1);
    struct Case
    {
        WaveView* view;
        float position; // scan, or level mapped to 0-1
        std::function<void()> set;
    };
    const Case cases[] {
        { &osc, 0.0f, [&] { setParameter (8, 0.0f); } },
        { &osc, 1.0f / 3.0f, [&] { setParameter (8, 1.0f / 3.0f); } },
        { &osc, 1.0f, [&] { setParameter (8, 1.0f); } },
        { &lfo, 0.5f, [&] { processor->shapeLevels[0] = 0.0f; } },
        { &lfo, 0.9f, [&] { processor->shapeLevels[0] = 0.8f; } },
    };
    for (const auto& c : cases)
    {
        c.set();
        PixelReader pixels (tesk::test::paintComponent (*c.view));
        const auto p = c.view->plot();
        const int top = c.view->kind >= 0 ? c.view->getHeight() - 10 : c.view->getHeight() - 8;
        const auto accent = c.view->kind >= 0 ? ui::activePalette.accent2 : ui::activePalette.accent4;
        // The marker's solid pixels, on a row through its middle.
        const int row = top + 2;
        int first = -1, last = -1;
        for (int x = 0; x < pixels.width(); ++x)
            if (tesk::test::closeTo (pixels.at (x, row), accent, 30))
            {
                first = first < 0 ? x : first;
                last = x;
            }
        ASSERT_GE (first, 0) << c.position;
        EXPECT_NEAR ((first + last + 1) / 2.0f, p.getX() + p.getWidth() * c.position, 1.5f) << c.position;
        EXPECT_LE (last - first, 7) << c.position;
    }
}

// A drawing following its contour shows the contour, not the drawing.
TEST_F (WaveViewDisplay, AnLfoFollowingItsContourShowsTheContour)
{
    auto& view = makeView (-2);
    enableBreakpoints (1, true); // a ramp from -0.5 to 0.5
    PixelReader pixels (tesk::test::paintComponent (view));
    const auto p = view.plot();
    for (float u : { 0.3f, 0.65f })
    {
        const int x = (int) (p.getX() + u * p.getWidth());
        if (nearGrid (view, x, rowOf (view, u - 0.5f)))
            continue;
        EXPECT_GT (tint (pixels, x, rowOf (view, u - 0.5f)), 300) << u;
        // The drawing (the starting sine) is not shown.
        const float sine = (float) std::sin (2.0 * juce::MathConstants<double>::pi * u);
        EXPECT_LT (tint (pixels, x, rowOf (view, sine)), 12) << u;
    }
}

// The views at the sizes the editor gives them, at 100 % and 125 %: headers inside their strip, nothing
// painted outside the rounded card. Set VINTREL_PICTURES to a folder to also get the pictures as PNGs.
TEST_F (WaveViewDisplay, PicturesAtTwoScales)
{
    auto& a = makeView (0);
    auto& b = makeView (2);
    auto& lfo = makeView (-1);
    auto& steps = makeView (-4);
    auto& contour = makeView (-3);
    enableBreakpoints (2, true);
    processor->publishBank (2, wavetest::taggedBank (16));
    b.selectFrame (11);
    b.warped = false;
    setParameter (5, 0.5f);
    setParameter (89, 12.0f);
    steps.applyShape (5);
    lfo.applyShape (8);
    processor->shapeLevels[0] = 0.3f;

    const char* folder = std::getenv ("VINTREL_PICTURES");
    for (int theme : { 1, 0 }) // a light theme, then back to the dark one the other tests expect
    {
        ui::setAppearance (theme, 0, false);
        for (auto* view : { &a, &b, &lfo, &steps, &contour })
            for (float scale : { 1.0f, 1.25f })
            {
                SCOPED_TRACE (juce::String (view->kind) + " at " + juce::String (scale) + " in theme " + juce::String (theme));
                const auto image = tesk::test::paintComponent (*view, scale);
                PixelReader pixels (image);
                // The header strip (y 3-21) holds both texts; the rows between it and the plot stay background.
                const int headerTop = (int) (3 * scale), headerBottom = (int) std::ceil (21 * scale);
                const int plotTop = (int) std::floor (view->plot().getY() * scale);
                const auto inked = [&] (int x0, int x1)
                {
                    int n = 0;
                    for (int y = headerTop; y < headerBottom; ++y)
                        for (int x = x0; x < x1; ++x)
                            n += tint (pixels, x, y) > 150 ? 1 : 0;
                    return n;
                };
                EXPECT_GT (inked (0, pixels.width() / 2), 20);
                EXPECT_GT (inked (pixels.width() / 2, pixels.width()), 20);
                for (int y = headerBottom + 1; y < plotTop - 1; ++y)
                    EXPECT_LT (tint (pixels, pixels.width() / 2 + 7, y), 12) << "row " << y;
                // Rounded corners: the very corner pixel is not painted.
                EXPECT_EQ (pixels.at (0, 0).getAlpha(), 0);

                if (folder != nullptr)
                    tesk::test::savePng (image, juce::File (folder).getChildFile (
                                                    "wave-view" + juce::String (view->kind) + "-theme" + juce::String (theme) + "-"
                                                    + juce::String (juce::roundToInt (scale * 100)) + ".png"));
            }
    }
}
