/*
 * Tests kit::Loader against the local HTTP server used by these tests. Each test routes a body,
 * starts a load, puts a Heard recorder on the loader's contentLoaderInfo and runs frames until an
 * outcome arrives. Listeners are often added after load(). That works because nothing is reported
 * inside load(): outcomes come on a later frame, on the test's own thread. A good picture must
 * become the loader's only child and give the loader its size. A bad body must raise one IO_ERROR
 * on the info and leave the loader empty. Other tests cover size and decoding limits, close(),
 * replacement, dropped loaders and FrameLoop reset, reading DecodeBudget::shared().inUse() to see
 * pixels decoded between frames.
 */
#include "kit/net/Loader.h"

#include <gtest/gtest.h>

#include <thread>

#include "NetFixture.h"
#include "TestImages.h"
#include "kit/display/DecodeBudget.h"
#include "kit/net/IOErrorEvent.h"
#include "support/HostileImages.h"

namespace {

using nettest::Reply;

// Counts the two outcomes on a LoaderInfo and keeps what the latest one carried. Both listeners
// capture this, so the Heard must still exist when an outcome is delivered.
struct Heard {
    int completes = 0;
    int errors = 0;
    kit::EventDispatcher* target = nullptr;
    kit::EventDispatcher* currentTarget = nullptr;
    std::shared_ptr<kit::Bitmap> content;
    // The thread the COMPLETE listener ran on, compared with the test's own thread id to show that
    // delivery happens during the test's frame and not on another thread.
    std::thread::id thread;

    void listen(kit::LoaderInfo& info) {
        info.addEventListener(kit::Event::COMPLETE, [this](kit::Event& e) {
            ++completes;
            thread = std::this_thread::get_id();
            target = e.target();
            currentTarget = e.currentTarget();
            // targetAs yields null when the target is not a LoaderInfo, and content then stays
            // empty. Taking it inside the listener shows that the picture is already in place when
            // COMPLETE fires.
            if (auto* i = e.targetAs<kit::LoaderInfo>()) content = i->content();
        });
        info.addEventListener(kit::Event::IO_ERROR, [this](kit::Event& e) {
            // Only the target is kept for an error, so thread, currentTarget and content keep
            // their defaults in the failure tests.
            ++errors;
            target = e.target();
        });
    }
    // Either outcome ends the wait, so framesUntil stops on the first report, good or bad.
    bool any() const { return completes + errors > 0; }
};

// Gives these tests the shared server, frame helpers, setLimit, allSettled and the traces list.
class LoaderTest : public nettest::NetFixture {};

// name becomes the test name suffix through the generator in INSTANTIATE_TEST_SUITE_P; body is
// sent as the raw response.
struct ImageCase {
    const char* name;
    std::string body;
};

class LoaderImage : public LoaderTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(LoaderImage, ShowsTheDecodedPictureAsItsOnlyChild) {
    server.route("/icon", Reply{.body = GetParam().body});
    auto loader = kit::make<kit::Loader>();
    loader->setX(30);
    Heard heard;
    loader->load(kit::URLRequest(server.url("/icon")));
    heard.listen(*loader->contentLoaderInfo());
    // Nothing has arrived right after load() and listen(), which is why registering the listener
    // after load() is enough.
    EXPECT_FALSE(heard.any());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    ASSERT_EQ(heard.completes, 1);
    EXPECT_EQ(heard.thread, std::this_thread::get_id());
    // target and currentTarget are both the info, so the event is dispatched on the LoaderInfo
    // itself, not on the Loader.
    EXPECT_EQ(heard.target, loader->contentLoaderInfo().get());
    EXPECT_EQ(heard.currentTarget, loader->contentLoaderInfo().get());
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(heard.content, loader->content());
    EXPECT_EQ(loader->content()->bitmapData()->width(), 57);
    EXPECT_EQ(loader->content()->bitmapData()->height(), 40);
    // The bitmap is the one child, and the loader's width and height (57 by 40) come from it;
    // setX(30) does not change them.
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(loader->getChildAt(0), loader->content());
    EXPECT_EQ(loader->width(), 57);
    EXPECT_EQ(loader->height(), 40);
    EXPECT_EQ(loader->contentLoaderInfo()->loader(), loader.get());
}

// Each case's name becomes the test name, e.g.
// Formats/LoaderImage.ShowsTheDecodedPictureAsItsOnlyChild/Png.
INSTANTIATE_TEST_SUITE_P(Formats, LoaderImage,
                         ::testing::Values(ImageCase{"Png", nettest::pngBytes(57, 40)},
                                           ImageCase{"Jpeg", nettest::jpegBytes(57, 40)}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way an image load must fail. The three flags below combine with the body to set up the
// server and the limits before the load.
struct FailureCase {
    const char* name;
    std::string body;
    bool routed = true;         // false: the server answers 404
    bool capBelowBody = false;  // the image byte cap is set one below the body's size
    size_t decodingBudget = 0;  // when set, the bytes all decoded pictures may take together
};

class LoaderFailure : public LoaderTest, public ::testing::WithParamInterface<FailureCase> {};

// Every case must end in exactly one IO_ERROR and no COMPLETE, with no child added, so the
// loader's width stays 0.
TEST_P(LoaderFailure, RaisesIoErrorOnTheInfoAndShowsNothing) {
    const FailureCase& c = GetParam();
    if (c.routed) server.route("/icon", Reply{.body = c.body});
    // With the cap at body size minus one, the full PNG is over it by exactly one byte, so the
    // failure comes from the cap alone.
    if (c.capBelowBody)
        setLimit([&](kit::DownloadLimits& l) { l.maxImageBytes = c.body.size() - 1; });
    // A budget of 0 means the case keeps the default decoding limit.
    if (c.decodingBudget)
        setLimit([&](kit::DownloadLimits& l) { l.maxDecodingBytes = c.decodingBudget; });
    auto loader = kit::make<kit::Loader>();
    Heard heard;
    loader->load(kit::URLRequest(server.url("/icon")));
    heard.listen(*loader->contentLoaderInfo());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.errors, 1);
    EXPECT_EQ(heard.completes, 0);
    EXPECT_EQ(heard.target, loader->contentLoaderInfo().get());
    EXPECT_FALSE(loader->content());
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_EQ(loader->width(), 0);
}

// Keeps the first half of a valid 57x40 PNG, by integer division: a body of 301 bytes would keep
// 150.
std::string truncatedPng() {
    std::string png = nettest::pngBytes(57, 40);
    return png.substr(0, png.size() / 2);
}

// WiderThanTheLimit (4097 wide) fails while PictureAtTheSizeLimitIsAccepted (4096 wide) completes,
// so 4096 is allowed. BeyondTheDecodingBudget sets 57*40*4-1 = 9119 bytes, one less than the 9120
// a 57x40 picture takes at 4 bytes a pixel. NotFound routes nothing.
INSTANTIATE_TEST_SUITE_P(
    Bodies, LoaderFailure,
    ::testing::Values(FailureCase{"TruncatedPng", truncatedPng()},
                      FailureCase{"Html", "<html><body>Not an image</body></html>"},
                      FailureCase{"Empty", ""},
                      FailureCase{"WiderThanTheLimit", nettest::pngBytes(4097, 1)},
                      FailureCase{"BodyOverTheImageCap", nettest::pngBytes(57, 40), true, true},
                      FailureCase{"HeadersOnlyClaimingTheFullSize",
                                  testsupport::headersOnlyJpeg(4096, 4096)},
                      FailureCase{"BeyondTheDecodingBudget", nettest::pngBytes(57, 40), true, false,
                                  57 * 40 * 4 - 1},
                      FailureCase{"NotFound", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The other side of WiderThanTheLimit: a picture exactly 4096 wide completes.
TEST_F(LoaderTest, PictureAtTheSizeLimitIsAccepted) {
    server.route("/icon", Reply{.body = nettest::pngBytes(4096, 1)});
    auto loader = kit::make<kit::Loader>();
    Heard heard;
    loader->load(kit::URLRequest(server.url("/icon")));
    heard.listen(*loader->contentLoaderInfo());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
}

// The test's only strong reference ends with the block, yet the loader survives while the 50 ms
// stall lasts. Once everything has settled, the kit lets go of both the loader and its info
// without reporting to anyone.
TEST_F(LoaderTest, DroppedLoaderCompletesToNobody) {
    server.route("/icon", Reply{.body = nettest::pngBytes(8, 8), .stallMs = 50});
    std::weak_ptr<kit::Loader> weak;
    std::weak_ptr<kit::LoaderInfo> weakInfo;
    {
        auto parent = kit::make<kit::DisplayObjectContainer>();
        auto loader = parent->addChild(kit::make<kit::Loader>());
        loader->load(kit::URLRequest(server.url("/icon")));
        weak = loader;
        weakInfo = loader->contentLoaderInfo();
        parent->removeChild(loader);
    }
    ASSERT_FALSE(weak.expired());
    ASSERT_TRUE(allSettled());
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakInfo.expired());
}

// Closing drops the download under way: nothing is reported or traced, the picture shown
// stays, and the kit holds the loader no longer.
TEST_F(LoaderTest, CloseDropsTheDownloadAndKeepsThePictureShown) {
    server.route("/a", Reply{.body = nettest::pngBytes(10, 10)});
    server.route("/slow", Reply{.body = nettest::pngBytes(20, 5), .stallMs = 20'000});
    auto loader = kit::make<kit::Loader>();
    Heard heard;
    heard.listen(*loader->contentLoaderInfo());
    loader->load(kit::URLRequest(server.url("/a")));
    // The first picture must be shown before the slow load starts, so there is something that
    // close() must leave in place.
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    const auto shown = loader->content();
    ASSERT_NE(shown, nullptr);
    loader->load(kit::URLRequest(server.url("/slow")));
    // One frame lets the slow load get under way; its 20 s stall means it cannot finish during the
    // test.
    frame();
    std::weak_ptr<kit::Loader> weak = loader;
    // close() acts at once: loading() is false and no transfer is pending, with no frame run in
    // between.
    loader->close();
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(kit::net::transfersPending(), 0u);
    EXPECT_EQ(loader->content(), shown);
    // Dropping the test's reference frees the loader right away, so after close() the kit no
    // longer holds it.
    loader.reset();
    EXPECT_TRUE(weak.expired());
    // Later frames deliver nothing more: the counts still show only the first completion, and
    // nothing is traced.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(heard.completes, 1);
    EXPECT_EQ(heard.errors, 0);
    EXPECT_TRUE(traces.empty());
}

TEST_F(LoaderTest, NewPictureReplacesTheShownOne) {
    server.route("/a", Reply{.body = nettest::pngBytes(10, 10)});
    server.route("/b", Reply{.body = nettest::pngBytes(20, 5)});
    auto loader = kit::make<kit::Loader>();
    Heard heard;
    heard.listen(*loader->contentLoaderInfo());
    loader->load(kit::URLRequest(server.url("/a")));
    ASSERT_TRUE(framesUntil([&] { return heard.completes == 1; }));
    loader->load(kit::URLRequest(server.url("/b")));
    EXPECT_EQ(loader->width(), 10);  // the old picture stays until the new one is in
    ASSERT_TRUE(framesUntil([&] { return heard.completes == 2; }));
    // After the second completion there is still exactly one child, so the new bitmap replaced the
    // old one instead of being added beside it.
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(loader->width(), 20);
    EXPECT_EQ(loader->height(), 5);
}

// Waits, without running frames, for `done` to hold.
bool meanwhile(const std::function<bool()>& done) {
    // Polls every 2 ms for up to 8 seconds. It returns false on timeout, so the calling ASSERT
    // fails instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Bytes currently taken from the shared decoding budget, used to see decoding that happens without
// any frame running.
size_t decodedBytesInFlight() {
    return kit::image::DecodeBudget::shared().inUse();
}

// The picture is fetched and decoded between frames: its pixels exist before any frame runs.
TEST_F(LoaderTest, PictureIsDecodedBetweenFrames) {
    server.route("/icon", Reply{.body = nettest::pngBytes(64, 64)});
    auto loader = kit::make<kit::Loader>();
    Heard heard;
    loader->load(kit::URLRequest(server.url("/icon")));
    heard.listen(*loader->contentLoaderInfo());
    // 64*64*4 = 16384 bytes, a 64x64 picture at 4 bytes a pixel, is reserved before any frame
    // runs, yet nothing has been reported.
    ASSERT_TRUE(meanwhile([] { return decodedBytesInFlight() == 64 * 64 * 4; }));
    EXPECT_FALSE(heard.any());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
    // Once the picture is shown, its bytes are no longer counted as in flight.
    EXPECT_EQ(decodedBytesInFlight(), 0u);  // the pixels now belong to the shown picture
}

TEST_F(LoaderTest, PicturesWaitForRoomInTheDecodingBudget) {
    // The budget holds exactly one 64x64 picture (16384 bytes), so the four loads must take turns
    // decoding.
    setLimit([](kit::DownloadLimits& l) { l.maxDecodingBytes = 64 * 64 * 4; });
    server.route("/icon", Reply{.body = nettest::pngBytes(64, 64)});
    std::vector<std::shared_ptr<kit::Loader>> loaders;
    std::vector<Heard> heard(4);
    for (auto& h : heard) {
        loaders.push_back(kit::make<kit::Loader>());
        loaders.back()->load(kit::URLRequest(server.url("/icon")));
        h.listen(*loaders.back()->contentLoaderInfo());
    }
    ASSERT_TRUE(framesUntil([&] {
        // Checked on every frame while waiting, so the budget is never exceeded at any point, not
        // just at the end.
        EXPECT_LE(decodedBytesInFlight(), size_t{64 * 64 * 4});
        return std::all_of(heard.begin(), heard.end(), [](auto& h) { return h.any(); });
    }));
    for (auto& h : heard) EXPECT_EQ(h.completes, 1);
}

// A stage torn down between frames drops what was fetched and decoded for it: nothing is
// reported afterwards, and the pixels are given back.
TEST_F(LoaderTest, ResetDropsAPictureDecodedButNotYetReported) {
    server.route("/icon", Reply{.body = nettest::pngBytes(64, 64)});
    auto loader = kit::make<kit::Loader>();
    Heard heard;
    loader->load(kit::URLRequest(server.url("/icon")));
    heard.listen(*loader->contentLoaderInfo());
    // Waits until decoding has started, then tears the frame loop down between frames.
    ASSERT_TRUE(meanwhile([] { return decodedBytesInFlight() > 0; }));
    kit::FrameLoop::instance().reset();
    // A decode already under way ends on its own; its pixels go with it.
    EXPECT_TRUE(meanwhile([] { return decodedBytesInFlight() == 0; }));
    // Frames after the reset report nothing and leave the loader empty.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(heard.any());
    EXPECT_FALSE(loader->content());
}

}  // namespace
