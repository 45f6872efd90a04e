#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

// Makes controllers from their class names. Screens register themselves from a registration
// function of theirs that the program calls at start (tests call it too).
class ControllerRegistry {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    void registerClass(const std::string& name, Factory factory);
    template <class T>
    void registerClass(const std::string& name) {
        registerClass(name, [] { return std::make_shared<T>(); });
    }
    bool contains(const std::string& name) const { return factories_.contains(name); }
    // A new controller of the class, or null for a name nobody registered.
    std::shared_ptr<ViewController> create(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};

// The program's registry.
ControllerRegistry& controllerRegistry();

}  // namespace platform::ui
