#pragma once
#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Graphics.h"

namespace kit {

// A container with its own vector content, drawn beneath its children.
class Sprite : public DisplayObjectContainer {
  public:
    Graphics& graphics() { return graphics_; }
    const Graphics* graphicsContent() const override { return &graphics_; }
    Rectangle contentBounds() const override {
        return graphics_.bounds().united(DisplayObjectContainer::contentBounds());
    }

  private:
    Graphics graphics_{this};
};

// Only the sprite behaviour is offered: there is no timeline.
class MovieClip : public Sprite {};

// Vector content without children; never the target of pointer events.
class Shape : public DisplayObject {
  public:
    Graphics& graphics() { return graphics_; }
    const Graphics* graphicsContent() const override { return &graphics_; }
    Rectangle contentBounds() const override { return graphics_.bounds(); }

  private:
    Graphics graphics_{this};
};

}  // namespace kit
