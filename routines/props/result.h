/*
 * Carries the outcome of an operation that can fail: success fills the optional, failure the
 * message. Check ok() before using the value accessors, which dereference without testing.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace props {

// A value or the message that says why there is none.
template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string message) { return Result(std::move(message), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& message() const { return message_; }

private:
    // The unused int keeps this constructor distinct from the value one when T is std::string.
    Result(std::string message, int) : message_(std::move(message)) {}
    std::optional<T> value_;
    std::string message_;
};

} // namespace props
