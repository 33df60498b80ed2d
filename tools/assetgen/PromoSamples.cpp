// The sample promotion data: a list of made-up sister apps with their icons, a sticker that
// promotes one of them and a footer of the maker's own, all with placeholder links.

#include "tools/assetgen/PromoSamples.h"

#include "shell/ShellSettings.h"
#include "tools/assetgen/Anatomy.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Scenery.h"

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// The icon tile follows this size, inset 6 pixels on each side, but the fish, bubble and ribbon
// coordinates in appIcon are fixed numbers and do not scale with it.
constexpr int kIconSize = 200;

// One row of the sample list. The slug builds the icon file names and the store links, and live
// picks the status text, the icon variant that is written and whether the ribbon is drawn.
struct SampleApp {
    const char* name;
    const char* slug;
    bool live;
    Rgb water;  // the icon's backdrop
    Rgb fish;
    TailKind tail;
};

// "Wavelorn" is the running app: the list names it and the screen leaves it out.
const SampleApp kApps[] = {
    {"Kelpwick", "kelpwick", true, hex(0x3DB35A), hex(0xFFC928), TailKind::Fork},
    {"Shellmara", "shellmara", true, hex(0xFF8FB8), hex(0x9A55D6), TailKind::Fan},
    {"Wavelorn", "wavelorn", true, hex(0x2F8FE6), hex(0xFF7A1A), TailKind::Round},
    {"Drifton", "drifton", true, hex(0x5CC8F0), hex(0xE8443A), TailKind::Crescent},
    {"Pebblurn", "pebblurn", true, hex(0xC07A3A), hex(0x43C25A), TailKind::Round},
    {"Glimmerfin", "glimmerfin", true, hex(0x1E5FA8), hex(0xFF6FA8), TailKind::Fork},
    {"Nautivo", "nautivo", false, hex(0x9AA6B4), hex(0xB8C4D2), TailKind::Fan},
};

// For slug "kelpwick" and live true this gives "pictaro/icons/kelpwick_live.png". The same
// relative path names the file that is written and follows the server address in the XML, so the
// two always agree.
std::string iconPath(const SampleApp& app, bool live) {
    return std::string("pictaro/icons/") + app.slug + (live ? "_live.png" : "_soon.png");
}

// This lets the icon, sticker and footer drawers share one signature, so each is drawn onto a
// fresh w by h canvas and handed back as a surface. footer takes the app but ignores it.
SurfacePtr picture(int w, int h, void (*draw)(cairo_t*, const SampleApp&), const SampleApp& app) {
    Canvas canvas(w, h);
    draw(canvas.cr(), app);
    return canvas.take();
}

// A rounded tile of water with a big friendly fish and a few bubbles; an app that is not out
// yet is greyed and carries a "Soon" ribbon.
void appIcon(cairo_t* cr, const SampleApp& app) {
    // For a 200-pixel icon the tile runs from 6 to 194 on both axes with a corner radius of 38.
    // cairo_fill_preserve keeps this path so inkLine can outline the same tile.
    roundedRect(cr, 6, 6, kIconSize - 12, kIconSize - 12, 38);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kIconSize);
    const Rgb top = lighter(app.water, 0.35), bottom = darker(app.water, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Freeing the pattern here is fine, because cairo_set_source takes its own reference.
    cairo_pattern_destroy(g);
    inkLine(cr, 6);

    FishBody b{.noseX = 34,
               .tailX = 138,
               .cy = 104,
               .halfH = 44,
               .fullness = 0.4,
               .pinch = 0.32,
               .bluntNose = 0.8,
               .bend = 6};
    // The tail and back fin go down before fishPath, so the body covers where they join it. The
    // fin points are offsets from backAt, so they follow the body's upper edge.
    tail(cr, tailRoot(b), tailAngle(b), app.tail, 40, 34, app.fish, 5);
    fin(cr, {{70, backAt(b, 70) + 6}, {88, backAt(b, 88) - 22}, {112, backAt(b, 112) + 4}},
        darker(app.fish, 0.1), 5);
    fishPath(cr, b);
    shade(cr, app.fish, 5);
    // The first character of the slug, as an unsigned number, is the only argument to spots that
    // differs between apps apart from the colour.
    spots(cr, 60, 130, 80, 130, 5, 4, 8, lighter(app.fish, 0.5), unsigned(app.slug[0]), 0.8);
    eye(cr, 60, 94, 14, -0.25, 0, 0);
    smile(cr, 46, 122, 14, 5, 4);
    bubble(cr, 160, 56, 11);
    bubble(cr, 174, 30, 7);
    bubble(cr, 150, 28, 5);

    // The ribbon is drawn in a frame centred at (100,160) and turned by -0.12 radians. Its 140 by
    // 44 box runs from -70 to 70 and from -24 to 20 about that point, and the restore leaves the
    // context as it was.
    if (!app.live) {
        cairo_save(cr);
        cairo_translate(cr, 100, 160);
        cairo_rotate(cr, -0.12);
        roundedRect(cr, -70, -24, 140, 44, 14);
        flat(cr, hex(0xFFC928), 4);
        centredText(cr, "Soon", 0, 12, 34, kWhite, 7);
        cairo_restore(cr);
    }
}

// A round badge that wobbles at its rim, with a little fish and "New!".
void sticker(cairo_t* cr, const SampleApp& app) {
    std::vector<Pt> rim;
    for (int i = 0; i < 36; ++i) {
        // This places 36 points every 10 degrees around (76,76). The radius wobbles by up to 5, so
        // at i = 1 it is about 66 + 5 × 0.99 ≈ 71. That keeps the rim inside the 152-pixel canvas
        // made in writePromoSamples.
        const double a = i * kPi / 18, r = 66 + 5 * std::sin(i * 1.7);
        rim.push_back({76 + std::cos(a) * r, 76 + std::sin(a) * r});
    }
    smoothClosed(cr, rim, 0.5);
    shade(cr, hex(0x5CC8F0), 4);
    // No bend is set, so the tail is given a fixed angle of 0 instead of tailAngle.
    FishBody b{.noseX = 40, .tailX = 96, .cy = 58, .halfH = 20, .fullness = 0.4, .bluntNose = 0.8};
    tail(cr, tailRoot(b), 0, app.tail, 20, 16, app.fish, 3);
    fishPath(cr, b);
    shade(cr, app.fish, 3);
    eye(cr, 54, 52, 7, -0.25, 0, 0);
    cairo_save(cr);
    cairo_translate(cr, 76, 112);
    cairo_rotate(cr, -0.1);
    centredText(cr, "New!", 0, 0, 30, hex(0xE8443A), 7);
    cairo_restore(cr);
}

void footer(cairo_t* cr, const SampleApp&) {
    water(cr, 0, 90, hex(0x2F8FE6), hex(0x1E5FA8));
    // This draws a 6-pixel band across the top edge of the 90-pixel footer.
    cairo_rectangle(cr, 0, 0, kScreenW, 6);
    setColor(cr, hex(0xFFD23F));
    cairo_fill(cr);
    // Fourteen bubbles are spaced 58 pixels apart from x = 180 to x = 934. Their y stays between 6
    // and 34, and their radii cycle through 4, 5 and 6.
    for (int i = 0; i < 14; ++i) bubble(cr, 180 + i * 58, 20 + 14 * std::sin(i * 1.9), 4 + i % 3);
    const char* text = "Sample apps from the data server";
    // The text is measured so its right end sits 40 pixels from the screen's right edge.
    const TextSize t = measureText(cr, text, 28);
    outlinedText(cr, text, kScreenW - t.width - 40, 58, 28, kWhite, 6);
}

// This writes one indented line: element("name", "Kelpwick") gives "    <name>Kelpwick</name>\n".
// The text is inserted exactly as given.
std::string element(const char* name, const std::string& text) {
    return std::string("    <") + name + ">" + text + "</" + name + ">\n";
}

// Every entry of kApps appears in its table order, including the running app and the app that is
// not yet out.
std::string appList() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<apps>\n";
    for (const SampleApp& app : kApps) {
        const std::string store = std::string("https://store.example.org/apps/") + app.slug;
        xml += "  <app>\n";
        xml += element("name", app.name);
        xml += element("status", app.live ? "Live" : "Soon");
        // For example, this gives kSampleServer followed by "/pictaro/icons/kelpwick_live.png".
        xml += element("iconLive", std::string(kSampleServer) + "/" + iconPath(app, true));
        xml += element("iconDisabled", std::string(kSampleServer) + "/" + iconPath(app, false));
        xml += element("appStoreLink_ios", store + "?platform=ios");
        // One app is sold from the product page itself, which opens in the browser.
        xml +=
            element("appStoreLink_webos", std::string(app.slug) == "pebblurn"
                                              ? std::string(wavelorn::ShellSettings::PRODUCT_PAGE)
                                              : store + "?platform=webos");
        // The iOS and Android links always come from the store base, with only the platform query
        // changed.
        xml += element("appStoreLink_android", store + "?platform=android");
        xml += "  </app>\n";
    }
    return xml + "</apps>\n";
}

}  // namespace

void writePromoSamples(AssetWriter& out) {
    // The first table entry is the promoted app. Reordering kApps changes the app that the sticker
    // document, the sticker image and its file name refer to.
    const SampleApp& promoted = kApps[0];
    out.text("pictaro/appData.xml", appList());
    // The image address written here and the file name written at the sticker step are both built
    // from promoted.slug, so they stay matched.
    out.text("pictaro/promoButtData.xml",
             std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<promoButt name=\"") +
                 promoted.name + "\" image=\"" + kSampleServer + "/pictaro/images/PromoSticker_" +
                 promoted.slug + ".png\" animate=\"true\"/>\n");
    // The 90-pixel height matches the band that footer draws.
    SurfacePtr foot = picture(kScreenW, 90, footer, promoted);
    out.image("pictaro/images/CrossPromo_Footer.jpg", foot.get());
    // The 152 square fits the sticker's rim, which is centred at 76.
    SurfacePtr badge = picture(152, 152, sticker, promoted);
    out.image(std::string("pictaro/images/PromoSticker_") + promoted.slug + ".png", badge.get());
    // Each app gets exactly one icon file, in its _live or _soon variant as chosen by its live
    // flag.
    for (const SampleApp& app : kApps) {
        SurfacePtr icon = picture(kIconSize, kIconSize, appIcon, app);
        out.image(iconPath(app, app.live), icon.get());
    }
}

}  // namespace assetgen
