/*
 * Writes a preset listing to the chosen file, with a question before replacing and a message on
 * failure. save() builds the write step as a closure and either runs it at once or hands it to
 * `ask`, which may run it after save() has returned; so the closure owns copies of the path, the
 * text and `tell`.
 */
#include "preset_saving.h"

#include "editor_texts.h"
#include "preset_listing_file.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quill::PresetSaving
{
void save (const juce::File& chosen, const juce::String& listing, const Dialogs& dialogs)
{
    // The extension comes first, so that the check below sees the name really written: "Bass" is
    // tested as "Bass.h". isSymbolicLink() also catches a link whose target is gone, for which
    // exists() is false.
    const auto target = PresetListingFile::withExtension (chosen);
    auto write = [target, listing, tell = dialogs.tell]
    {
        const auto result = EditorTexts::writePresetListing (target, listing);
        if (result.failed())
            tell ("The preset was not saved.\n\n" + result.getErrorMessage());
    };

    // The dialog offers a fresh name; anything already there was typed or picked, and
    // may be a file the user needs (the dialog lists C headers).
    if (target.exists() || target.isSymbolicLink())
        dialogs.ask ("\"" + target.getFileName() + "\" already exists in \""
                         + target.getParentDirectory().getFullPathName() + "\".\n\nReplace it?",
                     write);
    else
        write();
}

Dialogs onScreen (juce::Component* parent)
{
    const auto box = juce::MessageBoxOptions()
                         .withIconType (juce::MessageBoxIconType::WarningIcon)
                         .withTitle ("Save Preset...")
                         .withAssociatedComponent (parent);
    Dialogs dialogs;
    dialogs.ask = [box] (const juce::String& question, const std::function<void()>& onYes)
    {
        // The first button answers 1.
        juce::AlertWindow::showAsync (box.withMessage (question).withButton ("Replace").withButton ("Cancel"),
                                      [onYes] (int button)
                                      {
                                          // Cancel gives another number, and nothing is written.
                                          if (button == 1)
                                              onYes();
                                      });
    };
    dialogs.tell = [box] (const juce::String& message)
    { juce::AlertWindow::showAsync (box.withMessage (message).withButton ("OK"), nullptr); };
    return dialogs;
}
} // namespace Quill::PresetSaving
