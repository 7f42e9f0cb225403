// The editor framework built into a product that is not the compressor: everything it
// shows of a product comes from that product's description.
#include "base_editor.h"
#include "editor_texts.h"
#include "recording_dsp.h"

#include <gtest/gtest.h>

namespace
{
class FixtureEditor : public testing::Test
{
protected:
    RecordingProcessor processor;
    Quill::BaseEditor editor { processor };
};
} // namespace

TEST_F (FixtureEditor, PanelPictureSetsTheWindow)
{
    // The fixture's panel picture is 400 x 120, drawn at half size above the footer.
    EXPECT_EQ (editor.getWidth(), 200);
    EXPECT_EQ (editor.getHeight(), 60 + editor.footerHeight);
    EXPECT_TRUE (editor.about.aboutImage.getImage().isValid()) << "the product's about picture";
}

TEST_F (FixtureEditor, TextsNameTheProduct)
{
    EXPECT_EQ (processor.getName(), "Fixture");
    EXPECT_EQ (editor.about.versionText, "VERSION 1.2.3 BUILD 45");
    EXPECT_TRUE (Quill::EditorTexts::information (processor).startsWith ("Plugin: Fixture\nVersion: 1.2.3 BUILD 45\n"));
    EXPECT_TRUE (Quill::EditorTexts::presetListing (editor).startsWith ("Preset for Fixture\n"));
    EXPECT_EQ (Quill::PresetManager::shownName ("Fixture - Warm"), "Warm");
    EXPECT_EQ (Quill::PresetManager::shownName ("Other - Warm"), "Other - Warm");
}

TEST_F (FixtureEditor, WidgetsFindTheProductsPictures)
{
    Quill::Knob knob ("Strip_png", 4, { 10, 10, 20, 30 });
    EXPECT_EQ (knob.frameHeight, 30) << "a 120-pixel strip of 4 frames";
    Quill::Knob unknown ("Background_png_missing", 4, { 10, 10, 20, 30 });
    EXPECT_EQ (unknown.frameHeight, 0);
}
