/*
 * Registered classes live in one list, searched linearly by exact name. Registering a name already
 * present replaces that entry in place, so its position in the list is kept.
 */
#include "kit/base/ClassRegistry.h"

#include "kit/base/Error.h"

namespace kit {

namespace {
// A function-local static is built on first call, so registrations made during other static
// initialisation find the list ready.
std::vector<ClassRegistry::ClassInfo>& classes() {
    static std::vector<ClassRegistry::ClassInfo> list;
    return list;
}
}  // namespace

void ClassRegistry::registerClass(ClassInfo info) {
    for (auto& c : classes())
        if (c.name == info.name) {
            c = std::move(info);
            return;
        }
    classes().push_back(std::move(info));
}

const ClassRegistry::ClassInfo* ClassRegistry::resolveClass(const std::string& name) {
    for (const auto& c : classes())
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> ClassRegistry::staticFieldNames(const ClassInfo& cls) {
    std::vector<std::string> names;
    for (const auto& [n, f] : cls.statics) names.push_back(n);
    return names;
}

const ClassRegistry::StaticFunction* ClassRegistry::staticField(const ClassInfo& cls,
                                                                const std::string& name) {
    for (const auto& [n, f] : cls.statics)
        if (n == name) return &f;
    return nullptr;
}

std::any ClassRegistry::call(const StaticFunction* fn, const Args& args) {
    // A null pointer, as staticField returns for an unknown name, and an empty function both throw
    // the same exception.
    if (!fn || !*fn) throw nullFunctionPointer();
    return (*fn)(args);
}

std::shared_ptr<Object> ClassRegistry::createInstance(const ClassInfo& cls, const Args& args) {
    if (!cls.factory) return nullptr;
    return cls.factory(args);
}

void ClassRegistry::clear() {
    classes().clear();
}

}  // namespace kit
