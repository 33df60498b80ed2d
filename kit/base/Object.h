#pragma once
#include <memory>

namespace kit {

// Base of every kit object that can own listeners. Each object carries a life token that
// dies with it, so callbacks registered on its behalf (even from its constructor, before any
// shared_ptr owns it) can tell that their owner is gone and never run.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&)
        : std::enable_shared_from_this<Object>(), life_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<const void> lifeToken() const { return life_; }

    // A strong reference when a shared_ptr owns this object; null otherwise.
    template <class T = Object>
    std::shared_ptr<T> self() {
        auto p = weak_from_this().lock();
        return std::dynamic_pointer_cast<T>(p);
    }

  private:
    std::shared_ptr<char> life_;
};

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace kit
