/*
 * Keeps named flags in a hash map; setting adds or overwrites an entry, while reading never adds
 * one.
 */
#include "platform/render/Animator.h"

namespace zuno {

void Animator::SetBool(const std::string& name, bool value) { bools[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    const auto it = bools.find(name);
    return it != bools.end() && it->second;
}

} // namespace zuno
