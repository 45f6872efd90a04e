/*
 * Closes the held descriptor when the object goes or when another is move-assigned over it.
 */
#include "platform/core/FileDescriptor.h"

#include <unistd.h>

namespace platform {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // A self-move keeps the descriptor open.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

}  // namespace platform
