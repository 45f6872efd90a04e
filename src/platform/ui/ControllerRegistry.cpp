/*
 * Maps class names to factories that each make a new controller, with one shared registry for the
 * program.
 */
#include "platform/ui/ControllerRegistry.h"

namespace platform::ui {

void ControllerRegistry::registerClass(const std::string& name, Factory factory) {
    // An empty factory removes the name, and registering an existing name replaces its factory.
    if (factory) {
        factories_[name] = std::move(factory);
    } else {
        factories_.erase(name);
    }
}

std::shared_ptr<ViewController> ControllerRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    // Each call runs the factory again, so callers get a new controller every time.
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ControllerRegistry::names() const {
    std::vector<std::string> out;
    // Names come out in sorted order, as std::map keeps them.
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

ControllerRegistry& controllerRegistry() {
    // Built on first use, so registrations made from start-up code never find it unconstructed.
    static ControllerRegistry registry;
    return registry;
}

}  // namespace platform::ui
