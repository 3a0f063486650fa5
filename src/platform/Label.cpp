/*
 * Counts the label's shown characters by handing its text to RichText.
 */
#include "platform/Label.h"

#include "platform/RichText.h"

namespace cauldron {

int Label::CharacterCount() const {
    return RichText::VisibleLength(text);
}

}  // namespace cauldron
