#include "online/OnlineSettings.h"

namespace zuno {

OnlineSettings& OnlineSettings::Current() {
    static OnlineSettings settings;
    return settings;
}

} // namespace zuno
