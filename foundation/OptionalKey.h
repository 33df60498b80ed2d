#pragma once
#include <utility>

namespace wavelorn {

// A key of a configuration record that an entry may leave out. Unlike a present key that holds
// an empty or false value, an absent one reads as the reader's default. (A plain flag and
// value rather than std::optional, whose disengaged state g++ 12 flags as uninitialised in
// sanitizer builds.)
template <class T>
class OptionalKey {
  public:
    OptionalKey() = default;
    OptionalKey(T value) : present_(true), value_(std::move(value)) {}
    OptionalKey& operator=(T value) {
        present_ = true;
        value_ = std::move(value);
        return *this;
    }

    bool present() const { return present_; }
    explicit operator bool() const { return present_; }
    // The value; T's own empty value when the key is absent.
    const T& value() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }
    T valueOr(T fallback) const { return present_ ? value_ : std::move(fallback); }

    bool operator==(const OptionalKey&) const = default;
    friend bool operator==(const OptionalKey& key, const T& value) {
        return key.present_ && key.value_ == value;
    }

  private:
    bool present_ = false;
    T value_{};
};

}  // namespace wavelorn
