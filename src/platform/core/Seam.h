#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// The instance behind a seam's accessor: the one installed by the application or a test, else a
// default made on first use. Safe from any thread. Declared constinit, it is ready before any
// other static object is made.
template <class T>
class Seam {
public:
    constexpr Seam() = default;
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    template <class MakeDefault>
    T& get(MakeDefault makeDefault) {
        std::lock_guard lock(mutex_);
        if (!installed_) installed_ = makeDefault();
        return *installed_;
    }

    void install(std::shared_ptr<T> instance) {
        std::lock_guard lock(mutex_);
        installed_ = std::move(instance);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<T> installed_;
};

}  // namespace platform
