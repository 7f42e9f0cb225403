/*
 * Draws a LevelMeter's history as an image with two panels, levels above and gain reduction below,
 * and writes images as PNG. One LevelColumn becomes one pixel column, so the meter has to be built
 * with plotColumns() columns for the data to fill the width. drawLevelPlot takes the dB ranges
 * from the meter's summary, puts them into one DbScale per panel, and passes these to the drawing
 * functions, which paint over each other from back to front.
 */
#include "level_plot.h"

#include "plot_axes.h"
#include "render_error.h"

#include <cmath>
#include <limits>

namespace Quill::Render
{
namespace
{
    namespace Colours
    {
        const juce::Colour background { 0xffffffff };
        const juce::Colour panel { 0xfff6f7f9 };
        const juce::Colour grid { 0xffe0e4e9 };
        const juce::Colour frame { 0xffb9c0c9 };
        const juce::Colour text { 0xff1f2933 };
        const juce::Colour secondaryText { 0xff5b6673 };
        const juce::Colour inputPeak { 0xffe2e5e9 };
        const juce::Colour inputRms { 0xffc3c9d1 };
        const juce::Colour outputPeak { 0xff6fa6de };
        const juce::Colour outputRms { 0xff1c58a8 };
        const juce::Colour reduction { 0xffe0603a };
        const juce::Colour largestReduction { 0xfff4bda8 };
        const juce::Colour reductionEdge { 0xffa83a1b };
    } // namespace Colours

    constexpr int left = 76;
    constexpr int right = 28;
    // 1200 - 76 - 28 leaves 1096 pixels, the number plotColumns() returns. Both panels share the
    // left edge and the width, so a column index lands on the same x in each and one time axis
    // serves both.
    const juce::Rectangle<int> levelArea { left, 84, plotWidth - left - right, 396 };
    const juce::Rectangle<int> reductionArea { left, 506, plotWidth - left - right, 136 };
    constexpr double levelFloorDb = -60.0;

    // Maps dB values onto a panel's height, top to bottom.
    struct DbScale
    {
        juce::Rectangle<int> area;
        double topDb, bottomDb;

        float y (double db) const
        {
            // Silence arrives as minus infinity and is put on the bottom edge; finite values
            // outside the range stick to the nearer edge. With a range of 0 to -60 dB in
            // levelArea, -15 dB is a quarter of the way down: 84 + 0.25 * 396 = 183.
            const double clamped = juce::jlimit (bottomDb, topDb, std::isfinite (db) ? db : bottomDb);
            return (float) area.getY() + (float) ((topDb - clamped) / (topDb - bottomDb)) * (float) area.getHeight();
        }
    };

    juce::Font font (float height, bool bold = false)
    {
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    }

    double rmsDb (double squares, juce::int64 values)
    {
        // Without samples the level is that of silence, which avoids dividing by zero.
        return values > 0 ? toDecibels (std::sqrt (squares / (double) values))
                          : -std::numeric_limits<double>::infinity();
    }

    void drawDecibelGrid (juce::Graphics& g, const DbScale& scale, double step, const juce::String& unit)
    {
        g.setFont (font (13.0f));
        for (const auto& tick : decibelTicks (scale.topDb, scale.bottomDb, step))
        {
            const int y = juce::roundToInt (scale.y (tick.value));
            g.setColour (Colours::grid);
            g.drawHorizontalLine (y, (float) scale.area.getX(), (float) scale.area.getRight());
            g.setColour (Colours::secondaryText);
            g.drawText (tick.label, scale.area.getX() - 44, y - 8, 38, 16, juce::Justification::centredRight);
        }

        // The unit, written up the left edge.
        g.saveState();
        // The text is laid out flat around this point and turned a quarter anticlockwise about it,
        // so the box 160 wide becomes 160 high. The saved state is restored afterwards, or the
        // drawing that follows would be turned too.
        const auto centre = scale.area.getCentre().toFloat().withX (14.0f);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
        g.setColour (Colours::secondaryText);
        g.drawText (unit, juce::Rectangle<float> (160.0f, 18.0f).withCentre (centre), juce::Justification::centred);
        g.restoreState();
    }

    void drawTimeGrid (juce::Graphics& g, double secondsPerPixel, double totalSeconds)
    {
        const auto ticks = timeTicks (totalSeconds, 12);
        // Chooses the caption under the axis, so the limit of 60 seconds has to agree with the
        // form of the labels from timeTicks.
        const bool clock = totalSeconds >= 60.0;
        g.setFont (font (13.0f));
        for (const auto& tick : ticks)
        {
            // At 0.05 seconds per pixel, the tick for 10 seconds is 200 pixels from the panel's
            // left edge, at x = 276.
            const int x = levelArea.getX() + juce::roundToInt (tick.value / secondsPerPixel);
            g.setColour (Colours::grid);
            for (const auto& area : { levelArea, reductionArea })
                g.drawVerticalLine (x, (float) area.getY(), (float) area.getBottom());
            g.setColour (Colours::secondaryText);
            g.drawText (tick.label, x - 40, reductionArea.getBottom() + 6, 80, 16, juce::Justification::centred);
        }
        g.drawText (clock ? "time (min:s)" : "time (s)", reductionArea.getX(), reductionArea.getBottom() + 26,
                    reductionArea.getWidth(), 18, juce::Justification::centred);
    }

    // What one pixel column shows. A column can be shorter than a bass note's period, so
    // levels are taken over at least levelWindowSeconds around it.
    struct DisplayLevels
    {
        double inputPeak, inputRms, outputPeak, outputRms; // dBFS
    };

    constexpr double levelWindowSeconds = 0.1;

    // Combines the columns from centre - halfWidth to centre + halfWidth, cut off at both ends of
    // the history. The history must not be empty, since size() - 1 would wrap round; drawLevels
    // calls this from a loop over existing columns.
    DisplayLevels levelsAround (const std::vector<LevelColumn>& columns, size_t centre, size_t halfWidth)
    {
        LevelColumn sum;
        const size_t last = std::min (columns.size() - 1, centre + halfWidth);
        // The indices are unsigned, so at most centre is subtracted: centre 3 with halfWidth 5
        // starts at 0, not below it.
        for (size_t i = centre - std::min (centre, halfWidth); i <= last; ++i)
        {
            sum.inputPeak = std::max (sum.inputPeak, columns[i].inputPeak);
            sum.outputPeak = std::max (sum.outputPeak, columns[i].outputPeak);
            sum.inputSquares += columns[i].inputSquares;
            sum.outputSquares += columns[i].outputSquares;
            // Squares and counts are summed before the root is taken, so a partly filled column
            // weighs by its samples and an empty one adds nothing. Averaging dB values would give
            // a different level.
            sum.values += columns[i].values;
        }
        return { toDecibels (sum.inputPeak), rmsDb (sum.inputSquares, sum.values), toDecibels (sum.outputPeak),
                 rmsDb (sum.outputSquares, sum.values) };
    }

    // The input as filled areas (peak behind RMS), the output as lines over them: where
    // the lines run under the areas, the compressor took level away.
    void drawLevels (juce::Graphics& g, const std::vector<LevelColumn>& columns, const DbScale& scale,
                     double secondsPerColumn)
    {
        // Rounded up, and so at least 1: at 0.02 seconds per column, 0.05 / 0.02 = 2.5 becomes 3,
        // a window of seven columns or 0.14 seconds. In long files the window is still the column
        // and its two neighbours.
        const auto halfWidth = (size_t) std::ceil (0.5 * levelWindowSeconds / secondsPerColumn);
        const float bottom = (float) scale.area.getBottom();
        juce::Path outputPeak, outputRms;
        // The meter fills columns from the start, so the first one without values ends the data. A
        // short file can leave columns unused because the column length is rounded up.
        for (size_t i = 0; i < columns.size() && columns[i].values > 0; ++i)
        {
            const auto levels = levelsAround (columns, i, halfWidth);
            const int x = scale.area.getX() + (int) i;
            g.setColour (Colours::inputPeak);
            // The peak goes first and the RMS over it. Over the same window the RMS cannot exceed
            // the peak, so the peak's colour stays visible above it.
            g.drawVerticalLine (x, scale.y (levels.inputPeak), bottom);
            g.setColour (Colours::inputRms);
            g.drawVerticalLine (x, scale.y (levels.inputRms), bottom);

            // The middle of the pixel column, so that the lines are centred on the filled bars.
            const float px = (float) x + 0.5f;
            if (i == 0)
            {
                outputPeak.startNewSubPath (px, scale.y (levels.outputPeak));
                outputRms.startNewSubPath (px, scale.y (levels.outputRms));
            }
            outputPeak.lineTo (px, scale.y (levels.outputPeak));
            outputRms.lineTo (px, scale.y (levels.outputRms));
        }
        // Stroked after the loop, or the bars of later columns would cover parts of the lines.
        g.setColour (Colours::outputPeak);
        g.strokePath (outputPeak, juce::PathStrokeType (1.3f));
        g.setColour (Colours::outputRms);
        g.strokePath (outputRms, juce::PathStrokeType (2.0f));
    }

    // The largest reduction in each column behind the average one: for long files a
    // column spans many blocks, and both matter.
    void drawReduction (juce::Graphics& g, const std::vector<LevelColumn>& columns, const DbScale& scale)
    {
        juce::Path edge;
        // The scale's top is 0 dB, so this is the panel's upper edge and the bars hang down from
        // it.
        const float top = scale.y (0.0);
        for (size_t i = 0; i < columns.size() && columns[i].values > 0; ++i)
        {
            const int x = scale.area.getX() + (int) i;
            // The gain is linear and becomes a negative level: 0.5 gives about -6.02 dB. The
            // average is already a positive reduction in dB, hence the minus sign on the next
            // line. A gain of 0 gives minus infinity, which DbScale puts at the bottom.
            const float largest = scale.y (toDecibels (columns[i].smallestGain));
            const float average = scale.y (-columns[i].averageReductionDb());
            g.setColour (Colours::largestReduction);
            g.drawVerticalLine (x, top, std::max (top, largest));
            g.setColour (Colours::reduction);
            g.drawVerticalLine (x, top, std::max (top, average));
            if (i == 0)
                edge.startNewSubPath ((float) x + 0.5f, average);
            edge.lineTo ((float) x + 0.5f, average);
        }
        g.setColour (Colours::reductionEdge);
        g.strokePath (edge, juce::PathStrokeType (1.2f));
    }

    void drawLegend (juce::Graphics& g)
    {
        struct Entry
        {
            const char* name;
            juce::Colour colour;
            float lineWidth; // 0: a filled swatch
        };
        const Entry entries[] = { { "input peak", Colours::inputPeak, 0.0f },
                                  { "input RMS", Colours::inputRms, 0.0f },
                                  { "output peak", Colours::outputPeak, 1.3f },
                                  { "output RMS", Colours::outputRms, 2.0f },
                                  { "gain reduction: average", Colours::reduction, 0.0f },
                                  { "largest", Colours::largestReduction, 0.0f } };
        g.setFont (font (13.0f));
        // Placed from the right edge leftwards, in reverse, so that the row ends flush with the
        // panel whatever the text widths are and still reads in the order of the table.
        int x = levelArea.getRight();
        for (auto it = std::rbegin (entries); it != std::rend (entries); ++it)
        {
            // The 36 pixels are 21 for the sample and its gap before the text, and 15 after the
            // text.
            const int width = juce::roundToInt (g.getCurrentFont().getStringWidthFloat (it->name)) + 36;
            x -= width;
            g.setColour (it->colour);
            if (it->lineWidth > 0.0f)
                g.drawLine ((float) x, 68.0f, (float) x + 16.0f, 68.0f, it->lineWidth);
            else
                g.fillRect (x + 2, 62, 12, 12);
            g.setColour (Colours::secondaryText);
            g.drawText (it->name, x + 21, 60, width - 21, 16, juce::Justification::centredLeft);
        }
    }

    void drawFrame (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (Colours::frame);
        // One pixel outside the panel, so the frame does not cover the first and last data
        // columns.
        g.drawRect (area.expanded (1), 1);
    }

    double levelTopDb (const LevelMeter& meter)
    {
        const double loudest = toDecibels (std::max (meter.summary().inputPeak, meter.summary().outputPeak));
        // The top is 0 dBFS unless a peak goes over it; then it rises to the next multiple of 6,
        // the grid's step: a peak of +1.5 dB gives 6. Silence is minus infinity and also gives 0.
        return loudest > 0.0 ? std::ceil (loudest / 6.0) * 6.0 : 0.0;
    }

    double reductionBottomDb (const LevelMeter& meter)
    {
        // Rounded outwards to a multiple of 3: a largest reduction of 7.2 dB gives -9. The minimum
        // of 6 dB keeps the panel's range above zero when nothing was reduced, as DbScale divides
        // by it.
        return -std::max (6.0, std::ceil (meter.summary().largestReductionDb / 3.0) * 3.0);
    }
} // namespace

int plotColumns()
{
    return levelArea.getWidth();
}

juce::Image drawLevelPlot (const LevelMeter& meter, double sampleRate, const PlotLabels& labels)
{
    juce::Image image (juce::Image::RGB, plotWidth, plotHeight, true);
    juce::Graphics g (image);
    g.fillAll (Colours::background);
    for (const auto& area : { levelArea, reductionArea })
    {
        g.setColour (Colours::panel);
        g.fillRect (area);
    }

    g.setColour (Colours::text);
    g.setFont (font (19.0f, true));
    g.drawText (labels.title, left, 14, plotWidth - left - right, 24, juce::Justification::centredLeft);
    g.setColour (Colours::secondaryText);
    g.setFont (font (14.0f));
    g.drawText (labels.subtitle, left, 38, plotWidth - left - right, 18, juce::Justification::centredLeft);
    drawLegend (g);

    const DbScale levels { levelArea, levelTopDb (meter), levelFloorDb };
    const DbScale reduction { reductionArea, 0.0, reductionBottomDb (meter) };
    // One column is one pixel: 4800 samples per column at 48000 Hz are 0.1 seconds per pixel. The
    // total below is the span of the whole axis, which can be somewhat longer than the file
    // because of the rounded column length.
    const double secondsPerPixel = (double) meter.samplesPerColumn() / sampleRate;
    const double totalSeconds = secondsPerPixel * (double) meter.columns().size();

    // The grids come before the data so that their lines lie behind it, and the frames come last.
    drawDecibelGrid (g, levels, 6.0, "level (dBFS)");
    drawDecibelGrid (g, reduction, decibelStep (-reduction.bottomDb), "gain reduction (dB)");
    drawTimeGrid (g, secondsPerPixel, totalSeconds);
    drawLevels (g, meter.columns(), levels, secondsPerPixel);
    drawReduction (g, meter.columns(), reduction);
    drawFrame (g, levelArea);
    drawFrame (g, reductionArea);
    return image;
}

void writePng (const juce::Image& image, juce::OutputStream& stream)
{
    juce::PNGImageFormat png;
    // The stream remains the caller's and is not closed here.
    if (! png.writeImageToStream (image, stream))
        throw RenderFailure ("cannot write the plot");
    stream.flush();
}
} // namespace Quill::Render
