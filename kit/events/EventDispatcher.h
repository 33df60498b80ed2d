#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "kit/base/Error.h"
#include "kit/base/Object.h"
#include "kit/events/Event.h"

namespace kit {

// Identifies one handler so that it can be removed exactly: the owner object and its member
// function, or a token handed out for a free function or lambda.
struct ListenerId {
    const void* owner = nullptr;
    const std::type_info* fnType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> fnBytes{};
    uint64_t token = 0;

    bool operator==(const ListenerId& o) const {
        if (token || o.token) return token == o.token;  // tokens are unique
        return owner == o.owner && token == o.token && fnBytes == o.fnBytes &&
               (fnType == o.fnType || (fnType && o.fnType && *fnType == *o.fnType));
    }
};

using ListenerToken = uint64_t;

// Registration and dispatch of events. A handler registered twice for one type runs twice,
// and one removal takes away one registration. Listeners of one object run in registration
// order; a listener removed during a dispatch is skipped if it has not run yet, and one added
// during a dispatch waits for the next dispatch.
class EventDispatcher : public Object {
  public:
    using Handler = std::function<void(Event&)>;

    EventDispatcher() = default;
    ~EventDispatcher() override;

    template <class T, class Base, class E>
    void addEventListener(const std::string& type, T* owner, void (Base::*fn)(E&),
                          bool useCapture = false) {
        static_assert(std::is_base_of_v<Object, T>, "listener owners derive from kit::Object");
        static_assert(std::is_base_of_v<Event, E>, "handlers take an Event or a subclass");
        if (!owner || !fn) throw nullFunctionPointer();
        Base* obj = owner;
        Handler call = [obj, fn](Event& e) {
            if constexpr (std::is_same_v<E, Event>) {
                (obj->*fn)(e);
            } else {
                E* typed = dynamic_cast<E*>(&e);
                if (!typed) throw invalidCast();
                (obj->*fn)(*typed);
            }
        };
        addListener(type, memberId(owner, fn), owner->lifeToken(), owner, std::move(call),
                    useCapture);
    }

    template <class T, class Base, class E>
    void removeEventListener(const std::string& type, T* owner, void (Base::*fn)(E&),
                             bool useCapture = false) {
        removeListener(type, memberId(owner, fn), useCapture);
    }

    // A free function or lambda: the returned token removes it.
    ListenerToken addEventListener(const std::string& type, Handler handler,
                                   bool useCapture = false);
    // A lambda on behalf of an owner: it never runs once the owner is gone, and
    // removeEventListeners(owner) takes it away with the owner's other registrations.
    ListenerToken addEventListener(const std::string& type, const Object* owner, Handler handler,
                                   bool useCapture = false);
    // Removes every listener that the owner registered on this object, of every type.
    void removeEventListeners(const Object* owner);
    void removeEventListener(const std::string& type, ListenerToken token, bool useCapture = false);

    // True when this object itself has any listener for the type.
    bool hasEventListener(const std::string& type) const;

    // Synchronous: every listener has run when this returns. The same event object may be
    // dispatched again from inside its own dispatch; its state is restored afterwards.
    virtual bool dispatchEvent(Event& event);

    // Sends "enterFrame" to every object that has a listener for it, on the stage or not, in
    // the order in which they first registered. Listeners added during the broadcast wait
    // for the next one; listeners removed during it are not called.
    static void broadcastEnterFrame();
    // True while any object listens for "enterFrame".
    static bool anyEnterFrameListener();

  protected:
    struct PathNode {
        EventDispatcher* node;
        std::shared_ptr<Object> keepAlive;  // null when no shared_ptr owns the node
    };
    // The ancestors through which the event travels, nearest first. Plain dispatchers have
    // none; display objects return their parents up to the stage.
    virtual std::vector<PathNode> propagationPath();

  private:
    struct Listener {
        ListenerId id;
        std::weak_ptr<const void> life;
        Object* owner = nullptr;
        Handler call;
        bool useCapture = false;
        bool removed = false;
        uint64_t seq = 0;
    };
    struct TypeListeners {
        std::string type;
        std::vector<std::shared_ptr<Listener>> list;
    };

    template <class T, class F>
    static ListenerId memberId(T* owner, F fn) {
        static_assert(sizeof(F) <= sizeof(ListenerId::fnBytes), "member pointer too large");
        ListenerId id;
        id.owner = dynamic_cast<const void*>(owner);
        id.fnType = &typeid(F);
        std::memcpy(id.fnBytes.data(), &fn, sizeof(F));
        return id;
    }

    void addListener(const std::string& type, ListenerId id, std::weak_ptr<const void> life,
                     Object* owner, Handler call, bool useCapture);
    void removeListener(const std::string& type, const ListenerId& id, bool useCapture);
    TypeListeners* find(const std::string& type);
    const TypeListeners* find(const std::string& type) const;
    void invoke(Event& event, bool capturePhase);
    // Drops the listeners whose owner is gone.
    void pruneGone(TypeListeners& listeners);

    std::vector<TypeListeners> listeners_;
};

}  // namespace kit
