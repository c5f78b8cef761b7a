/*
 * Fetches the settings object held in the running engine's registry.
 */
#include "online/OnlineSettings.h"

#include "platform/core/Engine.h"

namespace zuno {

OnlineSettings& OnlineSettings::Current() { return Engine::Require().registry().Get<OnlineSettings>(); }

} // namespace zuno
