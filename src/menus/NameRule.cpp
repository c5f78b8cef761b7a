// The rule for a whole player name, apart from the entry so that the command line can apply it
// without the user interface. It is the server's own rule, so a name the game keeps is one the
// leaderboard takes.
#include "menus/NameInput.h"
#include "protocol/FieldRules.h"

namespace zuno {

bool NameInput::IsValidName(const std::string& name) { return protocol::FieldRules::IsValidName(name); }

} // namespace zuno
