#pragma once
#include <cairo.h>

namespace kit {

// A new ARGB32 cairo image surface of transparent black pixels, as cairo_image_surface_create
// makes it: never null, in an error state when it cannot be made (callers check its status).
//
// Stage-sized and larger pictures take their pixels from memory that the kernel may back with
// huge pages. On a machine where the first touch of every 4 KiB page is costly (virtual
// machines), filling a fresh 1024x768 picture would otherwise pay some 770 page faults, which
// made the first frame and every decoded screen-sized image tens of milliseconds slower.
cairo_surface_t* createImageSurface(int width, int height);

// As createImageSurface, for a caller that writes every pixel at once: a large picture's pixels
// are left as they come rather than cleared first, so they are not written twice.
cairo_surface_t* createUnclearedImageSurface(int width, int height);

}  // namespace kit
