#pragma once

#include <stdexcept>
#include <string>

namespace routine {

// Why a routine call fails: the message goes to the log and the failure flag stays set.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

} // namespace routine
