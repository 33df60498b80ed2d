// What a dispatcher reports as still registered: types and owners of the listeners that can
// still run, so that a check can tell who left a listener behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/events/EventDispatcher.h"

namespace {

struct Owner : kit::Object {
    void on(kit::Event&) {}
};

std::vector<std::pair<std::string, const kit::Object*>> listed(const kit::EventDispatcher& d) {
    std::vector<std::pair<std::string, const kit::Object*>> out;
    for (const auto& r : d.registrations()) out.emplace_back(r.type, r.owner);
    return out;
}

TEST(Registrations, ListTypeAndOwnerOfWhatCanStillRun) {
    auto d = std::make_shared<kit::EventDispatcher>();
    auto kept = std::make_shared<Owner>();
    auto gone = std::make_shared<Owner>();
    d->addEventListener("a", kept.get(), &Owner::on);
    d->addEventListener("b", gone.get(), [](kit::Event&) {});
    const kit::ListenerToken removed = d->addEventListener("b", [](kit::Event&) {});
    d->addEventListener("b", [](kit::Event&) {});
    d->addEventListener("a", kept.get(), [](kit::Event&) {});

    using Row = std::pair<std::string, const kit::Object*>;
    EXPECT_EQ(listed(*d), (std::vector<Row>{{"a", kept.get()},
                                            {"a", kept.get()},
                                            {"b", gone.get()},
                                            {"b", nullptr},
                                            {"b", nullptr}}));

    // A removed listener and one whose owner is gone are no longer listed.
    d->removeEventListener("b", removed);
    const kit::Object* goneAddress = gone.get();
    gone.reset();
    const auto after = listed(*d);
    EXPECT_EQ(after, (std::vector<Row>{{"a", kept.get()}, {"a", kept.get()}, {"b", nullptr}}));
    for (const auto& row : after) EXPECT_NE(row.second, goneAddress);

    d->removeEventListeners(kept.get());
    EXPECT_EQ(listed(*d), (std::vector<Row>{{"b", nullptr}}));
}

}  // namespace
