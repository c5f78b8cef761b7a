/*
 * Runs the base class's change handling before queuing the IndexedDB copy.
 */
#include "platform/backends/web/WebPreferences.h"

#include "platform/backends/web/WebProfile.h"

namespace zuno {

void WebPreferences::Changed() {
    FilePreferences::Changed();
    WebProfile::Save();
}

} // namespace zuno
