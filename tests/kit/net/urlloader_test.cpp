/*
 * Tests kit::URLLoader against the local HTTP server used by these tests. Each test routes
 * replies, starts a load, attaches a Heard recorder and runs frames until the outcome arrives. The
 * transfer runs between frames without holding them up. Its single outcome is reported only on a
 * later frame, which is why listeners may be added after load(). The parameterized failures expect
 * one IO_ERROR with a known text and a "download failed: <address>" trace. The other tests cover
 * the 1048576-byte body cap and the five-redirect limit. They also cover reset from inside a
 * listener, how long the kit keeps a loader alive, replacing a load under way, loading again from
 * a listener, and close().
 */
#include "kit/net/URLLoader.h"

#include <gtest/gtest.h>

#include "NetFixture.h"
#include "kit/net/IOErrorEvent.h"
#include "kit/timing/Timer.h"

namespace {

using nettest::Reply;

// Records what a loader reports.
struct Heard {
    int completes = 0;
    int errors = 0;
    std::string data;
    std::string errorText;
    kit::EventDispatcher* target = nullptr;
    // frameCount at the time of delivery, compared with the count taken at load() to show the
    // outcome came on a later frame.
    uint64_t frame = 0;

    void listen(kit::URLLoader& loader) {
        // data() is read inside the listener, so data keeps the body of that completion even after
        // a later load.
        loader.addEventListener(kit::Event::COMPLETE, [this, &loader](kit::Event& e) {
            ++completes;
            data = loader.data();
            target = e.target();
            frame = kit::FrameLoop::instance().frameCount();
        });
        loader.addEventListener(kit::Event::IO_ERROR, [this](kit::Event& e) {
            ++errors;
            // The text is taken only when the event really is an IOErrorEvent; otherwise errorText
            // stays empty.
            if (auto* io = dynamic_cast<kit::IOErrorEvent*>(&e)) errorText = io->text;
            target = e.target();
            frame = kit::FrameLoop::instance().frameCount();
        });
    }
    bool any() const { return completes + errors > 0; }
};

class URLLoaderTest : public nettest::NetFixture {};

TEST_F(URLLoaderTest, CompletesWithTheBodyOnALaterFrame) {
    // The body holds the UTF-8 bytes for "é" and is compared byte for byte, so data() passes the
    // bytes through unchanged.
    server.route("/doc.xml", Reply{.body = "<apps><app name=\"caf\xC3\xA9\"/></apps>"});
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    const uint64_t loadFrame = kit::FrameLoop::instance().frameCount();
    loader->load(kit::URLRequest(server.url("/doc.xml")));
    heard.listen(*loader);  // registered after load, as the screens do
    EXPECT_FALSE(heard.any());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
    EXPECT_EQ(heard.data, "<apps><app name=\"caf\xC3\xA9\"/></apps>");
    EXPECT_EQ(heard.target, loader.get());
    // Strictly later than the frame count at load(), never the same frame.
    EXPECT_GT(heard.frame, loadFrame);
    EXPECT_FALSE(loader->loading());
}

// One way a download must fail. prepare sets up the server and returns the address to load, and
// expectedText must occur in the IOErrorEvent text.
struct FailureCase {
    const char* name;
    // Sets up the server and gives the address to load.
    std::function<std::string(nettest::LocalHttpServer&, int refusingPort)> prepare;
    const char* expectedText;  // part of the ioError text
    // Only the stalling server needs a short limit; the others must not race a busy machine.
    int totalTimeoutMs = 3000;
};

class URLLoaderFailure : public URLLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(URLLoaderFailure, RaisesOneIoErrorOnALaterFrameAndTracesIt) {
    nettest::RefusingPort refusing;
    const int timeoutMs = GetParam().totalTimeoutMs;
    // Each case's total timeout is set before its load starts: 400 ms for SlowServer, 3000 for the
    // rest.
    setLimit([timeoutMs](kit::DownloadLimits& l) { l.totalTimeoutMs = timeoutMs; });
    const std::string address = GetParam().prepare(server, refusing.port());
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    loader->load(kit::URLRequest(address));
    heard.listen(*loader);
    EXPECT_FALSE(heard.any());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    // After the first report, everything is allowed to settle; the errors count must still be
    // exactly 1, so no second outcome follows later.
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(heard.completes, 0);
    EXPECT_EQ(heard.errors, 1);
    EXPECT_EQ(heard.target, loader.get());
    EXPECT_NE(heard.errorText.find(GetParam().expectedText), std::string::npos) << heard.errorText;
    // The trace line names the address exactly as it was passed to load().
    EXPECT_TRUE(traced("download failed: " + address));
}

std::string repeated(size_t n) {
    return std::string(n, 'a');
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, URLLoaderFailure,
    ::testing::Values(
        FailureCase{"NotFound", [](auto& s, int) { return s.url("/missing"); }, "HTTP status 404"},
        FailureCase{"ServerError",
                    [](auto& s, int) {
                        s.route("/broken", Reply{.status = 500, .body = "oops"});
                        return s.url("/broken");
                    },
                    "HTTP status 500"},
        FailureCase{
            "RefusedConnection",
            [](auto&, int port) { return "http://127.0.0.1:" + std::to_string(port) + "/doc"; },
            "connect"},
        FailureCase{"FileScheme", [](auto&, int) { return std::string("file:///etc/passwd"); },
                    "not http or https"},
        FailureCase{"NoScheme", [](auto& s, int) { return s.url("/x").substr(7); }, "address"},
        FailureCase{"Empty", [](auto&, int) { return std::string(); }, "address"},
        FailureCase{"RedirectToFile",
                    [](auto& s, int) {
                        s.route("/to-file", Reply{.status = 302,
                                                  .headers = {{"Location", "file:///etc/passwd"}}});
                        return s.url("/to-file");
                    },
                    "\"file\""},
        FailureCase{"RedirectLoop",
                    [](auto& s, int) {
                        s.route("/loop", Reply{.status = 302, .headers = {{"Location", "/loop"}}});
                        return s.url("/loop");
                    },
                    "redirects"},
        FailureCase{"SlowServer",
                    [](auto& s, int) {
                        s.route("/slow", Reply{.body = "late", .stallMs = 20'000});
                        return s.url("/slow");
                    },
                    "timed out", 400},
        FailureCase{"OversizedAnnounced",
                    [](auto& s, int) {
                        s.route("/big", Reply{.body = repeated((1 << 20) + 1)});
                        return s.url("/big");
                    },
                    "body larger than 1048576 bytes"},
        FailureCase{"OversizedStreamed",
                    [](auto& s, int) {
                        s.route("/big",
                                Reply{.body = repeated((1 << 20) + 1), .sendLength = false});
                        return s.url("/big");
                    },
                    "body larger than 1048576 bytes"},
        FailureCase{"CutShort",
                    [](auto& s, int) {
                        s.route("/cut", Reply{.body = "half", .announcedLength = 100});
                        return s.url("/cut");
                    },
                    "remaining"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exactly 1<<20 = 1048576 bytes, sent without a length, completes, so the cap allows a body of
// exactly that size.
TEST_F(URLLoaderTest, BodyExactlyAtTheCapCompletes) {
    server.route("/full", Reply{.body = repeated(1 << 20), .sendLength = false});
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    loader->load(kit::URLRequest(server.url("/full")));
    heard.listen(*loader);
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
    EXPECT_EQ(heard.data.size(), size_t{1} << 20);
}

// Each /rN redirects to /rN-1 and /r0 answers. From /r5 it takes five redirects to reach /r0,
// which must complete; from /r6 it takes six, which must not.
TEST_F(URLLoaderTest, FollowsFiveRedirectsButNotSix) {
    for (int i = 1; i <= 6; ++i)
        server.route("/r" + std::to_string(i),
                     Reply{.status = 302, .headers = {{"Location", "/r" + std::to_string(i - 1)}}});
    server.route("/r0", Reply{.body = "arrived"});
    for (auto [start, ok] : {std::pair{"/r5", true}, std::pair{"/r6", false}}) {
        auto loader = kit::make<kit::URLLoader>();
        Heard heard;
        loader->load(kit::URLRequest(server.url(start)));
        heard.listen(*loader);
        ASSERT_TRUE(framesUntil([&] { return heard.any(); })) << start;
        EXPECT_EQ(heard.completes, ok ? 1 : 0) << start;
        if (ok) {
            EXPECT_EQ(heard.data, "arrived");
        }
    }
}

// A load made inside a frame step, before the frame's load step, is not reported in that
// same frame even when it fails at once.
TEST_F(URLLoaderTest, LoadDuringAFrameIsReportedOnTheNextFrame) {
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    heard.listen(*loader);
    uint64_t loadFrame = 0;
    // A zero-delay timer runs during a frame step; it stops itself, so load() is called only once.
    // The ftp address fails without any network traffic.
    auto timer = kit::Timer::create(0);
    timer->run = [&] {
        timer->stop();
        loadFrame = kit::FrameLoop::instance().frameCount();
        loader->load(kit::URLRequest("ftp://127.0.0.1/x"));
    };
    ASSERT_TRUE(framesUntil([&] { return loadFrame != 0; }));
    EXPECT_FALSE(heard.any());
    // The immediate failure is held back and reported on the very next frame, loadFrame + 1.
    frame();
    EXPECT_EQ(heard.errors, 1);
    EXPECT_EQ(heard.frame, loadFrame + 1);
}

// Frames go on while a server keeps its answer back: the frame loop never waits for it.
TEST_F(URLLoaderTest, SlowServerDoesNotHoldUpTheFrames) {
    server.route("/slow", Reply{.body = "late", .stallMs = 60'000});
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    heard.listen(*loader);
    loader->load(kit::URLRequest(server.url("/slow")));
    // Waits until the server has seen the request, so the stalled transfer is surely under way
    // before the ten frames run.
    ASSERT_TRUE(framesUntil([&] { return server.requests("/slow") == 1; }));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(heard.any());
    EXPECT_TRUE(loader->loading());
}

// The transfer does not wait for frames: the request goes out while none runs.
TEST_F(URLLoaderTest, TransferRunsBetweenFrames) {
    server.route("/doc", Reply{.body = "ok"});
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    loader->load(kit::URLRequest(server.url("/doc")));
    heard.listen(*loader);
    // Polls for up to 5 s without running a frame. The request reaching the server shows the
    // transfer moves on its own, yet nothing is reported until frames run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.requests("/doc") == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(server.requests("/doc"), 1);
    EXPECT_FALSE(heard.any());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
}

// A listener that tears the stage down drops the outcomes still due in the same frame.
TEST_F(URLLoaderTest, ResetFromAListenerDropsTheOtherOutcomesOfItsFrame) {
    // Both ftp loads fail at once, so their errors are due in the same frame. The first listener
    // resets the loop, and the second listener must never run.
    auto first = kit::make<kit::URLLoader>();
    auto second = kit::make<kit::URLLoader>();
    first->load(kit::URLRequest("ftp://127.0.0.1/a"));
    second->load(kit::URLRequest("ftp://127.0.0.1/b"));
    int heard = 0;
    first->addEventListener(kit::Event::IO_ERROR, [&](kit::Event&) {
        ++heard;
        kit::FrameLoop::instance().reset();
    });
    second->addEventListener(kit::Event::IO_ERROR, [&](kit::Event&) { ++heard; });
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(kit::net::transfersPending(), 0u);
}

// The test's only strong reference ends with the block; the kit keeps the loader alive until it
// has reported, then lets it go.
TEST_F(URLLoaderTest, LoaderDroppedByItsCreatorStillReportsToItsListeners) {
    server.route("/doc", Reply{.body = "ok"});
    Heard heard;
    std::weak_ptr<kit::URLLoader> weak;
    {
        auto loader = kit::make<kit::URLLoader>();
        loader->load(kit::URLRequest(server.url("/doc")));
        heard.listen(*loader);
        weak = loader;
    }
    ASSERT_FALSE(weak.expired());
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
    EXPECT_EQ(heard.data, "ok");
    EXPECT_TRUE(weak.expired());
}

// The listener is a member function on a Screen that is destroyed at the end of the block. Both
// requests still reach the server, nothing is reported, and both loaders are freed once everything
// has settled.
TEST_F(URLLoaderTest, DroppedOwnerDeliversToNobody) {
    struct Screen : kit::Object {
        int* heard;
        explicit Screen(int* h) : heard(h) {}
        void onComplete(kit::Event&) { ++*heard; }
    };
    server.route("/doc", Reply{.body = "ok", .stallMs = 100});
    int heard = 0;
    std::weak_ptr<kit::URLLoader> withListener, withoutListener;
    {
        auto screen = std::make_shared<Screen>(&heard);
        auto a = kit::make<kit::URLLoader>();
        a->load(kit::URLRequest(server.url("/doc")));
        a->addEventListener(kit::Event::COMPLETE, screen.get(), &Screen::onComplete);
        auto b = kit::make<kit::URLLoader>();
        b->load(kit::URLRequest(server.url("/doc")));
        withListener = a;
        withoutListener = b;
    }  // the screen is torn down with both loads under way
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(server.requests("/doc"), 2);
    EXPECT_TRUE(withListener.expired());
    EXPECT_TRUE(withoutListener.expired());
}

TEST_F(URLLoaderTest, NewLoadReplacesOneInFlightAndLoadsAgainAfterAnOutcome) {
    server.route("/slow", Reply{.body = "old", .stallMs = 300});
    server.route("/a", Reply{.body = "first"});
    server.route("/b", Reply{.body = "second"});
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    heard.listen(*loader);
    loader->load(kit::URLRequest(server.url("/slow")));
    // One frame lets the 300 ms /slow load get under way before the new load replaces it.
    frame();
    loader->load(kit::URLRequest(server.url("/a")));
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.data, "first");
    loader->load(kit::URLRequest(server.url("/b")));
    ASSERT_TRUE(framesUntil([&] { return heard.completes == 2; }));
    EXPECT_EQ(heard.data, "second");
    // After everything settles there are still only two completions and no error, so the replaced
    // /slow load never reports.
    ASSERT_TRUE(allSettled());
    EXPECT_EQ(heard.completes, 2);
    EXPECT_EQ(heard.errors, 0);
}

// A loader not made through kit::make: destroying it cancels its transfer at once, and the FAIL
// listener makes any later completion a test failure.
TEST_F(URLLoaderTest, LoaderWithoutASharedOwnerCancelsWhenDestroyed) {
    server.route("/doc", Reply{.body = "ok", .stallMs = 100});
    {
        kit::URLLoader loader;
        loader.addEventListener(kit::Event::COMPLETE, [](kit::Event&) { FAIL(); });
        loader.load(kit::URLRequest(server.url("/doc")));
        frame();
    }
    EXPECT_EQ(kit::net::transfersPending(), 0u);
    for (int i = 0; i < 5; ++i) frame();
}

TEST_F(URLLoaderTest, ListenerMayLoadAgainFromInsideTheOutcome) {
    server.route("/a", Reply{.body = "first"});
    server.route("/b", Reply{.body = "second"});
    auto loader = kit::make<kit::URLLoader>();
    std::vector<std::string> bodies;
    loader->addEventListener(kit::Event::COMPLETE, [&](kit::Event&) {
        bodies.push_back(loader->data());
        // Loading again from inside the COMPLETE listener starts a new load that is reported on a
        // later frame, in order after the first.
        if (bodies.size() == 1) loader->load(kit::URLRequest(server.url("/b")));
    });
    loader->load(kit::URLRequest(server.url("/a")));
    ASSERT_TRUE(framesUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second"}));
}

}  // namespace

// An owner that has lost interest drops the download: nothing is reported or traced, and the
// kit holds the loader no longer; the loader can load again afterwards.
TEST_F(URLLoaderTest, CloseDropsTheDownloadUnderWay) {
    server.route("/slow", Reply{.body = "late", .stallMs = 20'000});
    server.route("/doc", Reply{.body = "ok"});
    auto loader = kit::make<kit::URLLoader>();
    Heard heard;
    heard.listen(*loader);
    loader->load(kit::URLRequest(server.url("/slow")));
    frame();
    std::weak_ptr<kit::URLLoader> weak = loader;
    // close() ends the stalled load at once; calling it a second time with nothing under way
    // changes nothing.
    loader->close();
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(kit::net::transfersPending(), 0u);
    loader->close();  // harmless with nothing under way
    loader->load(kit::URLRequest(server.url("/doc")));
    ASSERT_TRUE(framesUntil([&] { return heard.any(); }));
    EXPECT_EQ(heard.completes, 1);
    EXPECT_EQ(heard.data, "ok");
    // A second slow load is closed and the loader dropped; the weak pointer expiring shows the kit
    // no longer holds it.
    loader->load(kit::URLRequest(server.url("/slow")));
    frame();
    loader->close();
    loader.reset();
    EXPECT_TRUE(weak.expired());
    for (int i = 0; i < 5; ++i) frame();
    // Only the /doc completion was ever reported; neither closed /slow load reported or traced
    // anything.
    EXPECT_EQ(heard.completes + heard.errors, 1);
    EXPECT_TRUE(traces.empty());
}
