/*
 * Claims the single instance on creation and does nothing else.
 */
#include "sceneflow/Manager.h"

#include "platform/core/Engine.h"

namespace zuno {

void Manager::Awake() {
    if (!ClaimInstance(this)) return;
}

} // namespace zuno
