/*
 * Joins each parameter's row with the functions that turn its value into text and back, all at
 * compile time. withTexts copies the rows in index order, then sets the functions that ownTexts
 * gives for some of them, and textsWhereOwnTexts checks the result before the program can build.
 * At run time choiceList turns one entry's choices into a list.
 */
#include "parameter_table.h"

#include "parameter_texts.h"

namespace Quill
{
namespace
{
    namespace T = ParameterTexts;

    struct OwnTexts
    {
        int index;
        juce::String (*toText) (float);
        float (*fromText) (const juce::String&);
    };

    // clang-format off
    constexpr OwnTexts ownTexts[] {
        { CorvaneParam::scLowFreq,  T::lowFreqText,   T::lowFreqValue },
        { CorvaneParam::scLowQ,     T::qText,         T::qValue },
        { CorvaneParam::scHighFreq, T::highFreqText,  T::highFreqValue },
        { CorvaneParam::scHighQ,    T::qText,         T::qValue },
        { CorvaneParam::attack,     T::attackText,    T::attackValue },
        { CorvaneParam::release,    T::releaseText,   T::releaseValue },
        { CorvaneParam::threshold,  T::thresholdText, T::thresholdValue },
        { CorvaneParam::ratio,      T::ratioText,     T::ratioValue },
        { CorvaneParam::makeUpGain, T::makeUpText,    T::makeUpValue },
    };
    // clang-format on

    constexpr std::array<CorvaneParameterInfo, CorvaneParam::count> withTexts()
    {
        std::array<CorvaneParameterInfo, CorvaneParam::count> table {};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = { corvaneParameterRows[i] };
        // Placed by parameter index, so ownTexts may be in any order; entries it does not name
        // keep null functions.
        for (const auto& texts : ownTexts)
        {
            table[(std::size_t) texts.index].toText = texts.toText;
            table[(std::size_t) texts.index].fromText = texts.fromText;
        }
        return table;
    }

    // One function alone counts as none: an ownText row with only toText fails the check.
    constexpr bool textsWhereOwnTexts()
    {
        for (const auto& p : withTexts())
            if ((p.kind == CorvaneParameterRow::Kind::ownText) != (p.toText != nullptr && p.fromText != nullptr))
                return false;
        return true;
    }
    static_assert (textsWhereOwnTexts(), "a parameter with texts of its own needs both text functions, others none");
} // namespace

// constinit fills the table before any dynamic initialisation, so static objects elsewhere can
// already read it.
constinit const std::array<CorvaneParameterInfo, CorvaneParam::count> corvaneParameters = withTexts();

juce::StringArray CorvaneParameterInfo::choiceList() const
{
    juce::StringArray list;
    // Null slots hold no choice and are skipped.
    for (const char* choice : choices)
        if (choice != nullptr)
            list.add (choice);
    return list;
}
} // namespace Quill
