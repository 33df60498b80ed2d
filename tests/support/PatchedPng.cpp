/*
 * Paints solid rectangles onto a fresh transparent cairo surface and saves it as a PNG, for tests
 * that need picture files with known pixels.
 */
#include "support/PatchedPng.h"

#include <cairo.h>

#include <stdexcept>

namespace testsupport {

void writePatchedPng(const std::filesystem::path& file, int width, int height,
                     const std::vector<Patch>& patches) {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces pixels instead of blending them. A half-transparent patch therefore stays
    // half-transparent, and where patches overlap, a later one overwrites an earlier one.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const Patch& p : patches) {
        cairo_set_source_rgba(cr, ((p.argb >> 16) & 0xFF) / 255.0, ((p.argb >> 8) & 0xFF) / 255.0,
                              (p.argb & 0xFF) / 255.0, ((p.argb >> 24) & 0xFF) / 255.0);
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testsupport
