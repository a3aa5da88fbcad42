/*
 * Registers the label's fields under the names the registry knows them by.
 */
#include "platform/ui/text_label.h"

#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Text) {
    cls.field("text", &Text::text);
    cls.field("fontSize", &Text::fontSize);
    cls.field("color", &Text::color);
    cls.field("alignment", &Text::alignment);
}

} // namespace rt
