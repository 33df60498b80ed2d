/*
 * Keeps each object's listeners grouped by event type in registration order, plus one process-wide
 * list of the objects listening for "enterFrame", so a frame broadcast needs no tree walk. Every
 * add, removal and prune keeps that list in step with whether an object's enterFrame list is
 * empty. A dispatch fixes the ancestor path first. It then runs capture listeners from the
 * farthest ancestor inward, then the target's own listeners, and for bubbling events the
 * non-capture listeners outward again. Each node runs from a copy of its list; a removed flag and
 * a registration sequence number decide which copied entries may still run.
 */
#include "kit/events/EventDispatcher.h"

#include <algorithm>

namespace kit {

namespace {
// Token 0 is never handed out, as ListenerId treats any nonzero token as a token-based
// registration.
uint64_t nextToken = 1;
// Shared by every dispatcher, so seq orders all registrations in the process.
uint64_t nextSeq = 1;

// Objects with "enterFrame" listeners. Raw pointers: each dispatcher takes itself out when
// its last such listener goes or when it is destroyed; the life token guards the broadcast.
struct FrameListener {
    EventDispatcher* dispatcher;
    std::weak_ptr<const void> life;
};
std::vector<FrameListener>& frameListeners() {
    static std::vector<FrameListener> list;
    return list;
}
void unregisterFrameListener(EventDispatcher* d) {
    auto& list = frameListeners();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [d](const FrameListener& f) { return f.dispatcher == d; }),
               list.end());
}
}  // namespace

void EventDispatcher::broadcastEnterFrame() {
    // A copy, because listeners may register or unregister objects while the broadcast runs.
    auto snapshot = frameListeners();
    Event e(Event::ENTER_FRAME);
    // Every listener so far has seq of at most nextSeq - 1: with 1 to 5 given out, the limit is 5,
    // and a listener added mid-broadcast gets 6 and is skipped.
    e.maxListenerSeq_ = nextSeq - 1;
    for (auto& f : snapshot) {
        // An object destroyed during the broadcast stays in the copy; its expired token skips it.
        if (f.life.expired()) continue;
        // Null when no shared_ptr owns the dispatcher; the dispatch still goes ahead.
        auto keep = f.dispatcher->weak_from_this().lock();
        f.dispatcher->dispatchEvent(e);
    }
}

bool EventDispatcher::anyEnterFrameListener() {
    return !frameListeners().empty();
}

EventDispatcher::~EventDispatcher() {
    if (const TypeListeners* t = find(Event::ENTER_FRAME); t && !t->list.empty())
        unregisterFrameListener(this);
    // Snapshots taken by a running dispatch still hold these entries: mark them so that none
    // runs after its dispatcher is gone.
    for (auto& t : listeners_)
        for (auto& l : t.list) l->removed = true;
}

EventDispatcher::TypeListeners* EventDispatcher::find(const std::string& type) {
    for (auto& t : listeners_)
        if (t.type == type) return &t;
    return nullptr;
}

const EventDispatcher::TypeListeners* EventDispatcher::find(const std::string& type) const {
    for (auto& t : listeners_)
        if (t.type == type) return &t;
    return nullptr;
}

void EventDispatcher::addListener(const std::string& type, ListenerId id,
                                  std::weak_ptr<const void> life, Object* owner, Handler call,
                                  bool useCapture) {
    if (!call) throw nullFunctionPointer();
    auto l = std::make_shared<Listener>();
    l->id = id;
    l->life = std::move(life);
    l->owner = owner;
    l->call = std::move(call);
    l->useCapture = useCapture;
    l->seq = nextSeq++;
    TypeListeners* t = find(type);
    if (!t) {
        listeners_.push_back({type, {}});
        t = &listeners_.back();
    }
    // Pruning may unregister an enterFrame list emptied of gone owners; the check below then puts
    // the object back at the end of the broadcast order.
    pruneGone(*t);
    // The broadcast list holds the objects whose enterFrame list is not empty.
    if (type == Event::ENTER_FRAME && t->list.empty())
        frameListeners().push_back({this, lifeToken()});
    t->list.push_back(std::move(l));
}

void EventDispatcher::pruneGone(TypeListeners& t) {
    const bool hadAny = !t.list.empty();
    std::erase_if(t.list, [](const std::shared_ptr<Listener>& l) {
        // Listeners without an owner are never pruned; only a removal takes them away.
        if (!l->owner || !l->life.expired()) return false;
        l->removed = true;
        return true;
    });
    // Only a list that this pruning emptied leaves the broadcast list.
    if (hadAny && t.list.empty() && t.type == Event::ENTER_FRAME) unregisterFrameListener(this);
}

ListenerToken EventDispatcher::addEventListener(const std::string& type, Handler handler,
                                                bool useCapture) {
    ListenerId id;
    id.token = nextToken++;
    addListener(type, id, {}, nullptr, std::move(handler), useCapture);
    return id.token;
}

ListenerToken EventDispatcher::addEventListener(const std::string& type, const Object* owner,
                                                Handler handler, bool useCapture) {
    if (!owner) throw nullFunctionPointer();
    ListenerId id;
    // The most-derived address, so one owner seen through any base pointer gives one key for
    // removeEventListeners.
    id.owner = dynamic_cast<const void*>(owner);
    id.token = nextToken++;
    addListener(type, id, owner->lifeToken(), const_cast<Object*>(owner), std::move(handler),
                useCapture);
    return id.token;
}

void EventDispatcher::removeEventListeners(const Object* owner) {
    if (!owner) return;
    const void* key = dynamic_cast<const void*>(owner);
    for (auto& t : listeners_) {
        pruneGone(t);
        const bool hadAny = !t.list.empty();
        std::erase_if(t.list, [key](const std::shared_ptr<Listener>& l) {
            if (l->id.owner != key) return false;
            l->removed = true;
            return true;
        });
        if (hadAny && t.list.empty() && t.type == Event::ENTER_FRAME) unregisterFrameListener(this);
    }
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerToken token,
                                          bool useCapture) {
    ListenerId id;
    id.token = token;
    removeListener(type, id, useCapture);
}

void EventDispatcher::removeListener(const std::string& type, const ListenerId& id,
                                     bool useCapture) {
    TypeListeners* t = find(type);
    if (!t) return;
    pruneGone(*t);
    // The earliest matching registration, so a handler added twice needs two removals.
    auto it = std::find_if(t->list.begin(), t->list.end(), [&](const auto& l) {
        return l->useCapture == useCapture && l->id == id;
    });
    if (it == t->list.end()) return;
    (*it)->removed = true;
    t->list.erase(it);
    if (type == Event::ENTER_FRAME && t->list.empty()) unregisterFrameListener(this);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    // A listener whose owner is gone will never run again: it does not count.
    const TypeListeners* t = find(type);
    if (!t) return false;
    return std::any_of(t->list.begin(), t->list.end(),
                       [](const auto& l) { return !l->owner || !l->life.expired(); });
}

std::vector<EventDispatcher::PathNode> EventDispatcher::propagationPath() {
    // No ancestors: a plain dispatcher gets only the at-target phase.
    return {};
}

void EventDispatcher::invoke(Event& event, bool capturePhase) {
    TypeListeners* t = find(event.type());
    if (!t) return;
    pruneGone(*t);
    if (t->list.empty()) return;
    event.currentTarget_ = this;
    // Taken when this object's turn begins: listeners added now wait for the next dispatch.
    std::vector<std::shared_ptr<Listener>> snapshot = t->list;
    for (auto& l : snapshot) {
        // maxListenerSeq_ filters only during a broadcast; other events keep UINT64_MAX and pass
        // every seq.
        if (l->removed || l->useCapture != capturePhase || l->seq > event.maxListenerSeq_) continue;
        if (l->owner) {
            if (l->life.expired()) continue;
            // Keeps the owner alive while its handler runs, when a shared_ptr owns it.
            auto keep = l->owner->weak_from_this().lock();
            l->call(event);
        } else {
            l->call(event);  // the snapshot keeps the listener, and so its handler, alive
        }
        // stopPropagation lets the rest of this node's listeners run; only the loops in
        // dispatchEvent check stopped_.
        if (event.stoppedImmediately_) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    struct Saved {
        EventDispatcher* target;
        EventDispatcher* currentTarget;
        EventPhase phase;
        bool stopped, stoppedImmediately;
    } saved{event.target_, event.currentTarget_, event.phase_, event.stopped_,
            event.stoppedImmediately_};
    // A nonzero depth means this event is being dispatched again from one of its own listeners.
    const bool nested = event.dispatchDepth_ > 0;
    ++event.dispatchDepth_;

    // Keeps this object alive through the dispatch when a shared_ptr owns it, even if a listener
    // drops the last owner.
    auto keepSelf = weak_from_this().lock();
    event.target_ = this;
    event.stopped_ = false;
    event.stoppedImmediately_ = false;

    // The path is fixed now, although listeners may change the tree during the dispatch.
    std::vector<PathNode> path = propagationPath();

    try {
        event.phase_ = EventPhase::Capturing;
        // The path is nearest first, so capture walks it backwards: with parent then stage,
        // capture runs stage, parent, then the target, and bubbling runs parent, stage.
        for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it)
            it->node->invoke(event, true);
        // Stopped during capture: the target's listeners are skipped, and the bubbling loop ends
        // at once.
        if (!event.stopped_) {
            event.phase_ = EventPhase::AtTarget;
            invoke(event, false);
        }
        if (event.bubbles()) {
            event.phase_ = EventPhase::Bubbling;
            for (auto it = path.begin(); it != path.end() && !event.stopped_; ++it)
                it->node->invoke(event, false);
        }
    } catch (...) {
        // Only the depth is restored on an exception; the other fields keep what the throwing
        // point left.
        --event.dispatchDepth_;
        throw;
    }

    --event.dispatchDepth_;
    // An inner dispatch puts the event back as the outer one had it, so the outer loops go on with
    // their own target and flags.
    if (nested) {
        event.target_ = saved.target;
        event.currentTarget_ = saved.currentTarget;
        event.phase_ = saved.phase;
        event.stopped_ = saved.stopped;
        event.stoppedImmediately_ = saved.stoppedImmediately;
    } else {
        // target_ stays set for code that reads the event after the outermost dispatch.
        event.phase_ = EventPhase::None;
        event.currentTarget_ = nullptr;
    }
    // Always true; cancelable is not consulted here.
    return true;
}

}  // namespace kit
