/*
 * Turns every family's creatures into files: a non-empty sheet name yields a packed sprite sheet
 * image with its XML description, a non-empty image a cropped still, and a non-empty icon a
 * catalog tile.
 */
#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/CreatureRender.h"
#include "tools/assetgen/SpriteSheetWriter.h"

namespace assetgen {
namespace {
void writeOne(AssetWriter& out, const Creature& c) {
    if (!c.sheet.empty()) {
        std::vector<SurfacePtr> frames = renderFrames(c);
        // All frames go into one behaviour named ani1, played at the creature's fps.
        Behaviour ani{"ani1", c.fps, "1", {}};
        for (auto& f : frames) ani.frames.push_back(f.get());
        PackedSheet packed = packSheet(c.sheet + ".png", {ani});
        out.image("spritesheets/" + c.sheet + ".png", packed.image.get(), frames[0].get());
        out.text("spritesheets/" + c.sheet + ".xml", packed.description);
    }
    if (!c.image.empty()) {
        SurfacePtr still = renderStill(c);
        out.image("assets/images/" + c.image, still.get());
    }
    if (!c.icon.empty()) {
        SurfacePtr icon = renderIcon(c);
        out.image("assets/images/" + c.icon, icon.get());
    }
}
}  // namespace

void writeCreatures(AssetWriter& out) {
    for (auto family : {reefFish, oddFish, bigSwimmers, shellfish, softBodies, seabed, plants,
                        people, treasure}) {
        for (const Creature& c : family()) {
            try {
                // A CutDrawing from rendering is reported through out.fail, and the loop goes on
                // to the next creature, so one cut drawing does not stop the rest.
                writeOne(out, c);
            } catch (const CutDrawing&) {
                out.fail();
            }
        }
    }
}

}  // namespace assetgen
