#include "platform/core/FolderWalk.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// As many links as the system itself follows in one name before it gives up (ELOOP).
constexpr int kLinkLimit = 40;

using Steps = std::deque<std::string>;

Steps stepsOf(const std::filesystem::path& name) {
    Steps steps;
    for (const auto& part : name) {
        if (!part.empty() && part != ".") steps.push_back(part.string());
    }
    return steps;
}

}  // namespace

std::variant<FileDescriptor, ConfigFile::Refusal> FolderWalk::openFile(int folder, const std::filesystem::path& name) {
    if (name.is_absolute()) return ConfigFile::Refusal::OutsideFolder;
    Steps steps = stepsOf(name);
    std::vector<FileDescriptor> entered;  // the folders walked into below `folder`
    int links = 0;
    while (!steps.empty()) {
        const std::string step = std::move(steps.front());
        steps.pop_front();
        if (step == "..") {
            if (entered.empty()) return ConfigFile::Refusal::OutsideFolder;
            entered.pop_back();
            continue;
        }
        const int here = entered.empty() ? folder : entered.back().get();
        struct stat st {};
        if (::fstatat(here, step.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return ConfigFile::openRefusal(errno);
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t length = ::readlinkat(here, step.c_str(), target, sizeof target);
            if (length < 0 || static_cast<std::size_t>(length) == sizeof target) return ConfigFile::Refusal::Unreadable;
            if (++links > kLinkLimit) return ConfigFile::Refusal::Unreadable;
            const std::filesystem::path led(std::string(target, static_cast<std::size_t>(length)));
            if (led.is_absolute()) return ConfigFile::Refusal::OutsideFolder;
            auto through = stepsOf(led);
            steps.insert(steps.begin(), through.begin(), through.end());
            continue;
        }
        // Opened without following: a link put in the step's place since it was looked at fails.
        if (steps.empty()) {
            // Looked at before opening: opening a device or a FIFO may itself have effects.
            if (!S_ISREG(st.st_mode)) return ConfigFile::Refusal::NotRegular;
            FileDescriptor file(
                ::openat(here, step.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
            if (!file.valid()) return ConfigFile::openRefusal(errno);
            return file;
        }
        if (!S_ISDIR(st.st_mode)) return ConfigFile::Refusal::Missing;
        FileDescriptor inner(::openat(here, step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner.valid()) return ConfigFile::openRefusal(errno);
        entered.push_back(std::move(inner));
    }
    // The name leads to the folder itself, or one inside it.
    return ConfigFile::Refusal::NotRegular;
}

}  // namespace platform
