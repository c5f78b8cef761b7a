#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace zuno {

class InputField;

// Drives the name entry: the player types a name, Return (or the keypad's Enter) or the
// confirm button stores it under "PlayerName" and the game goes on to "Main".
class NameInput : public Component {
public:
    Ref<InputField> field;

    static constexpr const char* PlayerNameKey = "PlayerName";
    // The leaderboard server keeps names of at most this many characters.
    static constexpr int MaxNameLength = 24;

    void Start() override;
    void Update() override;

    void FocusInput();
    void Save();

    // What the field lets in: everything but the comma, which separates the fields of a
    // leaderboard submission.
    static bool Accepts(const std::string& character);

private:
    // The name is stored and the play scene on its way; a second Return or click does nothing.
    bool saved = false;
};

} // namespace zuno
