#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

namespace zuno {

// Keeps a scene object from existing twice: a second one made while the first lives removes
// its own object at creation. It does not survive scene loads by itself.
class Manager : public Component, public SingleInstance<Manager> {
public:
    void Awake() override;
};

} // namespace zuno
