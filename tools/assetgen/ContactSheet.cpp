/*
 * Lays thumbnails out in rows of eight fixed cells on one page. Each cell gets a checkerboard
 * backdrop, the picture centred over it and two labels: the id's folder part in grey, then its
 * name with the picture's size. The page grows by one row for each eight thumbnails.
 */
#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Paint.h"

#include <string>

namespace assetgen {
namespace {
constexpr int kColumns = 8;
constexpr int kCellW = 216;
constexpr int kCellH = 172;
constexpr int kPictureH = 132;

void checker(cairo_t* cr, double x, double y, double w, double h) {
    // The square counts round up, so the board can run up to 9 px past w or h; the 132 px picture
    // height gives 14 rows, 8 px more than asked.
    for (int j = 0; j * 10 < h; ++j) {
        for (int i = 0; i * 10 < w; ++i) {
            setColor(cr, (i + j) % 2 ? hex(0xC9D3DC) : hex(0xE4EAEF));
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    }
}

void label(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb c) {
    cairo_set_font_size(cr, size);
    setColor(cr, c);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}
}  // namespace

SurfacePtr makeContactSheet(const std::vector<Thumbnail>& thumbnails) {
    // Rounds up: 17 thumbnails give (17 + 7) / 8 = 3 rows.
    const int rows = (int(thumbnails.size()) + kColumns - 1) / kColumns;
    Canvas page(kColumns * kCellW, rows * kCellH);
    cairo_t* cr = page.cr();
    setColor(cr, hex(0xF7F9FB));
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (std::size_t i = 0; i < thumbnails.size(); ++i) {
        const Thumbnail& t = thumbnails[i];
        const double x = double(i % kColumns) * kCellW, y = double(i / kColumns) * kCellH;
        checker(cr, x + 8, y + 6, kCellW - 16, kPictureH);
        const int w = widthOf(t.picture.get()), h = heightOf(t.picture.get());
        cairo_set_source_surface(cr, t.picture.get(), x + (kCellW - w) / 2,
                                 y + 6 + (kPictureH - h) / 2);
        cairo_paint(cr);
        // If the id has no '/', rfind gives npos and npos + 1 wraps to 0, so the grey first label
        // is empty and the second shows the whole id.
        const std::size_t slash = t.id.rfind('/');
        label(cr, t.id.substr(0, slash + 1), x + 8, y + kPictureH + 18, 9, hex(0x6B7785));
        label(cr,
              t.id.substr(slash + 1) + "  " + std::to_string(t.width) + "x" +
                  std::to_string(t.height),
              x + 8, y + kPictureH + 31, 10, hex(0x1E2540));
    }
    return page.take();
}

}  // namespace assetgen
