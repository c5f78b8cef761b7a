#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Renderers.h"
#include "protocol/FieldRules.h"

namespace zuno {

class InputField;

// Drives the name entry: the player types a name, Return (or the keypad's Enter) or the
// confirm button stores it under "PlayerName" and the game goes on to "Main".
class NameInput : public Component {
public:
    Ref<InputField> field;
    // A short line under the field that says why a key did nothing (optional).
    Ref<TextRenderer> notice;

    // The leaderboard server keeps names of at most this many characters.
    static constexpr int MaxNameLength = static_cast<int>(protocol::FieldRules::maxNameCharacters);
    static constexpr const char* EmptyNameNotice = "Type a name first";
    static constexpr const char* CommaNotice = "A name cannot hold a comma";
    static constexpr float NoticeSeconds = 3;

    void Start() override;
    void Update() override;

    void FocusInput();
    void Save();

    // What the field lets in: everything but the comma, which separates the fields of a
    // leaderboard submission.
    static bool Accepts(const std::string& character);
    // A whole name as the leaderboard server takes it: valid UTF-8, 1 to 24 characters, no
    // comma and no control character, nothing that reorders the text around it, and something
    // visible.
    static bool IsValidName(const std::string& name);

private:
    void ShowNotice(const char* line);
    void HideNotice();

    // The name is stored and the play scene on its way; a second Return or click does nothing.
    bool saved = false;
};

} // namespace zuno
