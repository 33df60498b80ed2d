#pragma once
#include <string>

#include "kit/events/Event.h"

namespace kit {

// "ioError" from a loader; `text` says what went wrong. Listeners may take it as a plain Event.
class IOErrorEvent : public Event {
  public:
    static constexpr const char* IO_ERROR = Event::IO_ERROR;

    explicit IOErrorEvent(std::string text, std::string type = IO_ERROR, bool bubbles = false,
                          bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;
};

}  // namespace kit
