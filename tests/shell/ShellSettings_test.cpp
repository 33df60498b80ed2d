/*
 * Checks the shell's settings module. With the data-server variable unset, the data server and the
 * addresses built from it are empty, and the fixed links are web addresses under example.org. A
 * set variable is accepted only as an http or https address, with a trailing slash dropped, and
 * each rejected value writes one trace line. A separate test fixes which strings the web-address
 * check accepts.
 */
#include "shell/ShellSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/base/Trace.h"
#include "shell/WebAddress.h"

namespace {

namespace Settings = wavelorn::ShellSettings;

class ShellSettingsTest : public ::testing::Test {
  protected:
    // Each test starts and ends with the variable unset. The trace sink captures `this`, so
    // TearDown clears it.
    void SetUp() override {
        unsetenv(Settings::DATA_SERVER_VARIABLE);
        kit::setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        unsetenv(Settings::DATA_SERVER_VARIABLE);
        kit::setTraceSink({});
    }
    std::vector<std::string> traces;
};

TEST_F(ShellSettingsTest, ShippedBuildHasNoDataServerAndHarmlessLinks) {
    EXPECT_EQ(Settings::dataServer(), "");
    // An empty server yields an empty address rather than a bare path.
    EXPECT_EQ(Settings::dataAddress("", Settings::APP_LIST_PATH), "");
    for (const char* link : {Settings::FACEBOOK_LINK, Settings::TWITTER_LINK,
                             Settings::WEBSITE_LINK, Settings::PRODUCT_PAGE}) {
        EXPECT_TRUE(wavelorn::isWebAddress(link)) << link;
        EXPECT_NE(std::string(link).find(".example.org/"), std::string::npos) << link;
    }
}

TEST_F(ShellSettingsTest, VariableSetsTheDataServer) {
    struct Case {
        const char* value;
        const char* server;
        bool traced;
    };
    // An empty value counts as unset and writes no trace. Another scheme, or no scheme at all, is
    // rejected with exactly one trace line.
    const Case cases[] = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765", false},
        {"https://data.example.org/", "https://data.example.org", false},
        {"", "", false},
        {"ftp://data.example.org", "", true},
        {"127.0.0.1:8765", "", true},
    };
    for (const Case& c : cases) {
        traces.clear();
        setenv(Settings::DATA_SERVER_VARIABLE, c.value, 1);
        EXPECT_EQ(Settings::dataServer(), c.server) << c.value;
        EXPECT_EQ(traces.size(), c.traced ? 1u : 0u) << c.value;
    }
    // The path is joined to the server with a single slash between them.
    EXPECT_EQ(Settings::dataAddress("https://d.example.org", Settings::FOOTER_IMAGE_PATH),
              "https://d.example.org/pictaro/images/CrossPromo_Footer.jpg");
}

TEST(WebAddress, AcceptsOnlyHttpAndHttpsAddressesWithAHost) {
    for (const char* good : {"http://a.example.org", "HTTPS://a.example.org/x?y=1#z",
                             "https://user@a.example.org:8443/p", "http://127.0.0.1:80/"}) {
        EXPECT_TRUE(wavelorn::isWebAddress(good)) << good;
    }
    // Rejected here: other schemes, no host, a port with no host, no scheme, a leading space, and
    // a space or newline inside the address.
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://a.example.org", "https://",
          "https:///path", "https://:80/", "a.example.org/x", " https://a.example.org",
          "https://a.example.org/x y", "https://a.example.org/\n", "httpx://a.example.org"}) {
        EXPECT_FALSE(wavelorn::isWebAddress(bad)) << bad;
    }
}

}  // namespace
