/*
 * Writes finished Cairo image surfaces to disk as PNG or JPEG, and strings as text files. Each
 * writer first creates any missing parent directories through the shared helper and then writes
 * the file. A failure is reported by returning false, usually after printing the path and reason
 * to stderr, and never by throwing. JPEG output compresses the surface's own pixel buffer with
 * libjpeg-turbo, with no conversion step beforehand.
 */
#include "tools/assetgen/ImageFiles.h"

#include <turbojpeg.h>

#include <cstdio>
#include <fstream>
#include <system_error>

namespace assetgen {
namespace {
// Creates every missing directory above the file. A directory that already exists is not an error.
// The error-code overload is used so that a failure becomes a printed message and false instead of
// an exception.
bool makeParent(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}
}  // namespace

bool writePng(cairo_surface_t* image, const std::filesystem::path& path) {
    if (!makeParent(path)) return false;
    const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool writeJpeg(cairo_surface_t* image, const std::filesystem::path& path, int quality) {
    if (!makeParent(path)) return false;
    // Flushing before the raw buffer is read ensures any pending Cairo drawing is in the memory
    // that tjCompress2 reads.
    cairo_surface_flush(image);
    tjhandle handle = tjInitCompress();
    if (handle == nullptr) return false;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Cairo keeps pixels as native-endian 32-bit ARGB, which is B, G, R, A in memory here.
    const int rc = tjCompress2(
        handle, cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
        cairo_image_surface_get_stride(image), cairo_image_surface_get_height(image), TJPF_BGRA,
        &jpeg, &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    // The output file is opened only after compression succeeds, so a failed compress leaves no
    // empty file behind.
    bool ok = rc == 0;
    if (ok) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
        ok = bool(out);
    }
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    // The compressed buffer and the compressor are released on success and failure alike.
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

bool writeText(const std::string& text, const std::filesystem::path& path) {
    if (!makeParent(path)) return false;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
