#include "menus/NameInput.h"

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
    Invoke("FocusInput", 0.6f, [this] { FocusInput(); });
}

void NameInput::Update() {
    // The backends report the keypad's Enter as Return. A focused field takes Return itself,
    // after the text typed in the same frame, and submits through onSubmit.
    if (Input::GetKeyDown(Key::Return) && !field->IsFocused()) Save();
}

bool NameInput::Accepts(const std::string& character) { return character != ","; }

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
    if (name.empty() || saved) return;
    saved = true;
    Preferences::SetString(PlayerNameKey, name);
    if (SceneChanger* changer = SceneChanger::Instance.Get())
        changer->ChangeScene("Main", false, true);
    else
        Engine::Require().scenes().LoadAsync("Main");
}

} // namespace zuno
