#pragma once
#include <string>

namespace zuno {

// The device's unique identifier: a random id made on first use and kept in the data folder
// (Paths::DataDir()/device-id), so it stays the same across runs and differs between devices.
class DeviceId {
public:
    // The id; when the folder cannot be written, one made for this engine only. Each engine reads
    // the folder once, on its first call.
    static std::string Get();
};

} // namespace zuno
