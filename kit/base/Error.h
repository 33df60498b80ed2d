#pragma once
#include <stdexcept>
#include <string>

namespace kit {

// The run-time support's exception: it carries a value, shown by the entry guard.
// Values in use: "Invalid Cast", "Null Function Pointer", "Invalid field:<name>".
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& value) : std::runtime_error(value) {}
    const std::string value() const { return what(); }
};

// The platform's own error type, raised for example by a refused link opening. Callers may
// catch exactly this type and let every other exception pass.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

inline RuntimeException invalidCast() { return RuntimeException("Invalid Cast"); }
inline RuntimeException nullFunctionPointer() { return RuntimeException("Null Function Pointer"); }
inline RuntimeException invalidField(const std::string& name) {
    return RuntimeException("Invalid field:" + name);
}

}  // namespace kit
