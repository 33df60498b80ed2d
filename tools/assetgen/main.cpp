// Draws every picture and sprite-sheet description the app reads, into the folder given on the
// command line, and a contact sheet of them all beside it.

#include "foundation/manifest/AssetManifest.h"
#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/ImageFiles.h"
#include "tools/assetgen/PromoSamples.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace assetgen;

namespace {
bool drawnHere(wavelorn::AssetType type) {
    return type == wavelorn::AssetType::Image || type == wavelorn::AssetType::Text;
}

// Every picture and description of the manifest must be drawn, and nothing else.
bool matchesManifest(const AssetWriter& out) {
    bool ok = true;
    std::size_t expected = 0;
    for (const auto& entry : wavelorn::kAssetManifest) {
        if (!drawnHere(entry.type)) continue;
        ++expected;
        if (out.written().count(std::string(entry.id)) == 0) {
            std::fprintf(stderr, "assetgen: nothing drew %.*s\n", int(entry.id.size()),
                         entry.id.data());
            ok = false;
        }
    }
    if (out.written().size() != expected) {
        for (const auto& id : out.written()) {
            bool listed = false;
            for (const auto& entry : wavelorn::kAssetManifest) listed |= entry.id == id;
            if (!listed) std::fprintf(stderr, "assetgen: %s is not an asset\n", id.c_str());
        }
        ok = false;
    }
    return ok;
}
}  // namespace

// The sample promotion data is no asset of the app: it has a folder and a run of its own.
int writeSamples(const char* folder) {
    bool ok = true;
    {
        AssetWriter out(folder);
        writePromoSamples(out);
        ok = !out.failed();
        std::printf("assetgen: %zu promotion samples\n", out.written().size());
    }
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--promo-samples") return writeSamples(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder> | --promo-samples <folder>\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    {
        AssetWriter out(argv[1]);
        writeCreatures(out);
        writeBackgrounds(out);
        writeInterface(out);
        writeSplash(out);
        ok = !out.failed() && matchesManifest(out);
        SurfacePtr sheet = makeContactSheet(out.thumbnails());
        ok = writePng(sheet.get(), out.root() / "contact-sheet.png") && ok;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        std::printf("assetgen: %zu files in %lld ms\n", out.written().size(), (long long)ms);
    }
    // Lets leak checkers see that every font and surface was given back.
    cairo_debug_reset_static_data();
    FcFini();
    return ok ? 0 : 1;
}
