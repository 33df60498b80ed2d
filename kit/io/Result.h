#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kit::io {

// The outcome of an input/output step: a value, or a message saying what failed and why
// (it names the file and the system's reason, ready for a trace line). Nothing here throws
// for an expected failure; only reading the value of a failure is a programming error.
template <class T>
class Result {
  public:
    static Result success(T value) { return Result(std::move(value), {}); }
    static Result failure(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return checked(); }
    T& value() & { return const_cast<T&>(checked()); }
    T&& value() && { return std::move(const_cast<T&>(checked())); }

    // Empty on success.
    const std::string& error() const { return error_; }

  private:
    Result(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}

    const T& checked() const {
        if (!value_) throw std::logic_error("value of a failed result: " + error_);
        return *value_;
    }

    std::optional<T> value_;
    std::string error_;
};

}  // namespace kit::io
