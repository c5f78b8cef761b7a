#include "menus/NameInput.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/store/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "presentation/PreferenceKeys.h"
#include "sceneflow/SceneChanger.h"
#include "sceneflow/SceneNames.h"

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
    Preferences::SetString(PreferenceKeys::PlayerName, name);
    if (SceneChanger* changer = SceneChanger::Instance.Get())
        changer->ChangeScene(SceneNames::Main, false, true);
    else
        Engine::Require().scenes().LoadAsync(SceneNames::Main);
}

} // namespace zuno
