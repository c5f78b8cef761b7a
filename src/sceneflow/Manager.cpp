#include "sceneflow/Manager.h"

#include "platform/core/Engine.h"

namespace zuno {

void Manager::Awake() {
    if (Manager* live = instance.Get(); live && live != this) {
        Destroy(&gameObject());
        return;
    }
    instance = Ref(this);
}

} // namespace zuno
