/*
 * Puts the address in a read-only text field of a JUCE alert window and shows it without waiting
 * for an answer.
 */
#include "address_message.h"

#include "product_info.h"

namespace Quill
{
void showAddressMessage (juce::Component* parent, const juce::String& message, const juce::String& address)
{
    auto* box = new juce::AlertWindow (ProductInfo::name(), message, juce::MessageBoxIconType::InfoIcon, parent);
    box->addTextEditor ("address", address);
    if (auto* field = box->getTextEditor ("address"))
    {
        field->setReadOnly (true); // selectable and copyable all the same
        field->setCaretVisible (false);
        field->selectAll();
    }
    box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    // The last argument makes JUCE delete the box when it is dismissed.
    box->enterModalState (true, nullptr, true);
}
} // namespace Quill
