#include "menus/NameInput.h"

#include <cstdint>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "sceneflow/SceneChanger.h"

namespace zuno {

void NameInput::Start() {
    if (!RequireFields({{"field", field}})) return;
    field->onSubmit.push_back([this](const std::string&) { Save(); });
    field->onValueChanged.push_back([this](const std::string&) { HideNotice(); });
    if (TextRenderer* line = notice.Get()) line->enabled = false;
    // The field listens from the first frame, so a quick typist loses no letter; the click of
    // 0.6 s later is what brings up a phone's keyboard.
    FocusInput();
    Invoke("FocusInput", 0.6f, [this] { FocusInput(); });
}

void NameInput::Update() {
    // The backends report the keypad's Enter as Return. A focused field takes Return itself,
    // after the text typed in the same frame, and submits through onSubmit.
    if (Input::GetKeyDown(Key::Return) && !field->IsFocused()) Save();
    const std::string& typed = Input::TextEntered();
    const std::optional<std::string>& replaced = Input::TextReplacement();
    if (typed.find(',') != std::string::npos || (replaced && replaced->find(',') != std::string::npos))
        ShowNotice(CommaNotice);
    // The field is the only place to type in: a press beside it (which takes the selection
    // away) must not leave it deaf. It is given back before the field reads this frame's typing.
    if (!saved && (!field->IsFocused() || EventSystem::Selected() != &field->gameObject())) FocusInput();
}

bool NameInput::Accepts(const std::string& character) { return character != ","; }

bool NameInput::IsValidName(const std::string& name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no text.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == ',') return false;
        i += length;
        ++characters;
    }
    return characters >= 1 && characters <= static_cast<std::size_t>(MaxNameLength);
}

void NameInput::ShowNotice(const char* line) {
    TextRenderer* shown = notice.Get();
    if (!shown) return;
    shown->text = line;
    shown->enabled = true;
    CancelInvoke("HideNotice");
    Invoke("HideNotice", NoticeSeconds, [this] { HideNotice(); });
}

void NameInput::HideNotice() {
    if (TextRenderer* shown = notice.Get()) shown->enabled = false;
}

void NameInput::FocusInput() {
    GameObject& target = field->gameObject();
    EventSystem::SetSelected(&target);
    PointerEvent click;
    if (auto* rect = target.GetComponent<RectTransform>())
        click.position = click.pressPosition = rect->ScreenRect().Center();
    EventSystem::ExecuteClick(target, click);
}

void NameInput::Save() {
    const std::string& name = field->Text();
    if (saved) return;
    if (name.empty()) {
        // Return ended the edit; the player is still to type, so the field keeps listening.
        ShowNotice(EmptyNameNotice);
        FocusInput();
        return;
    }
    saved = true;
    Preferences::SetString(PlayerNameKey, name);
    if (SceneChanger* changer = SceneChanger::Instance.Get())
        changer->ChangeScene("Main", false, true);
    else
        Engine::Require().scenes().LoadAsync("Main");
}

} // namespace zuno
