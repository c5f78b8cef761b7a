#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Renderers.h"

namespace zuno {

class Appearer;

// The definition panel as play sees it; its behaviour comes with the definitions screen.
class WordDefiner : public Component {
public:
    Ref<TextRenderer> field;
    Ref<Appearer> appearer;

    // Fetches a definition of `word` and shows it in the panel.
    virtual void DefineWord(std::string word);
};

} // namespace zuno
