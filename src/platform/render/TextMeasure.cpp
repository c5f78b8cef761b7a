#include "platform/render/TextMeasure.h"

namespace zuno {

namespace {
TextMeasure* current = nullptr;
}

void TextMeasure::Use(TextMeasure* measure) { current = measure; }
TextMeasure* TextMeasure::Current() { return current; }

} // namespace zuno
