#include "platform/net/AnswerIntake.h"

#include <new>

namespace platform::net {

void takeAnswer(const std::function<void()>& take, const std::function<void(Error)>& fail) {
    try {
        take();
        return;
    } catch (const std::bad_alloc&) {
        // What the answer filled so far is freed on the way here.
    }
    fail(Error{FailureKind::TooLarge, "not enough memory for the answer", 0});
}

}  // namespace platform::net
