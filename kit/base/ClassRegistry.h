#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/Object.h"

namespace kit {

// The run-time support's table of classes, looked up by dotted name. A class lists its
// static fields by name (in a fixed order), may expose static functions that take and return
// dynamic values, and may have a factory that builds an instance from an argument list.
class ClassRegistry {
  public:
    using Args = std::vector<std::any>;
    using StaticFunction = std::function<std::any(const Args&)>;
    using Factory = std::function<std::shared_ptr<Object>(const Args&)>;

    struct ClassInfo {
        std::string name;
        std::vector<std::pair<std::string, StaticFunction>> statics;  // in declaration order
        Factory factory;
    };

    static void registerClass(ClassInfo info);
    // Null when no class of that name is registered.
    static const ClassInfo* resolveClass(const std::string& name);
    static std::vector<std::string> staticFieldNames(const ClassInfo& cls);
    // Null when the class has no static of that name.
    static const StaticFunction* staticField(const ClassInfo& cls, const std::string& name);
    // Throws "Null Function Pointer" for an empty function value.
    static std::any call(const StaticFunction* fn, const Args& args = {});
    // Null when the class has no factory.
    static std::shared_ptr<Object> createInstance(const ClassInfo& cls, const Args& args = {});
    // Forgets every class (tests).
    static void clear();
};

}  // namespace kit
