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

    std::string WordUrl(const std::string& word) const;

private:
    Routine Lookup(std::string word);
};

} // namespace zuno
