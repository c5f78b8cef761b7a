#pragma once
#include <string>

#include "online/CustomCertificateHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Renderers.h"

namespace zuno {

class Appearer;

// Fetches a definition of a word the player formed and pops it up on the definition panel.
// Lookups run side by side; the last one to succeed is what the panel shows.
class WordDefiner : public Component {
public:
    Ref<TextRenderer> field;
    Ref<Appearer> appearer;
    CustomCertificateHandler certHandler;
    // The dictionary service's base address; taken from the settings at creation when empty.
    std::string baseUrl;

    void Awake() override;
    void Start() override;

    // Starts a lookup of `word`; returns at once. Any failure leaves the panel as it was.
    virtual void DefineWord(std::string word);
    // Puts the panel away (a block was dropped). A definition that arrives while it shrinks
    // waits until the panel is fully away, then shows and stays.
    void HidePanel();

    // Appearer::Hide switches the panel's visuals off this long after it was called, even when
    // a Show comes in between.
    static constexpr float SwitchOffSeconds = 0.2f;

    std::string WordUrl(const std::string& word) const;

private:
    Routine Lookup(std::string word);

    float hiddenAt = -1; // game time of the last HidePanel; negative: never hidden
};

} // namespace zuno
