// Results of asynchronous SDK operations.
//
// A Future is a handle on the state of one operation: invalid (no operation, or the handle was
// never attached to one), pending, or complete with an error code (0 = success) and, for typed
// futures, a result. Whoever runs the operation keeps the Completer and completes it once; every
// copy of the Future sees the change. Both sides are meant for the main thread; an SDK that
// completes from a thread of its own hands the completion over to the main thread first.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace sdk {

enum class FutureStatus { Invalid, Pending, Complete };

struct Unit {};

namespace detail {
template <class T>
struct FutureState {
    FutureStatus status = FutureStatus::Pending;
    int error = 0;
    std::string message;
    T result{};
};
}  // namespace detail

template <class T = Unit>
class Future {
public:
    Future() = default;  // invalid

    FutureStatus status() const { return state_ ? state_->status : FutureStatus::Invalid; }
    bool isPending() const { return status() == FutureStatus::Pending; }
    bool isComplete() const { return status() == FutureStatus::Complete; }
    bool isValid() const { return status() != FutureStatus::Invalid; }
    // Complete with error code 0.
    bool succeeded() const { return isComplete() && state_->error == 0; }
    // Meaningful once complete; 0 otherwise.
    int error() const { return isComplete() ? state_->error : 0; }
    const std::string& errorMessage() const {
        static const std::string kEmpty;
        return isComplete() ? state_->message : kEmpty;
    }
    // The result of a complete future; the default value otherwise.
    const T& result() const {
        static const T kEmpty{};
        return isComplete() ? state_->result : kEmpty;
    }

    // A future that is already complete.
    static Future completed(int error, T result = T{}, std::string message = {}) {
        Future f;
        f.state_ = std::make_shared<detail::FutureState<T>>();
        f.state_->status = FutureStatus::Complete;
        f.state_->error = error;
        f.state_->result = std::move(result);
        f.state_->message = std::move(message);
        return f;
    }

private:
    template <class>
    friend class Completer;
    std::shared_ptr<detail::FutureState<T>> state_;
};

// The operation's side: creates a pending future and completes it (the first completion wins).
template <class T = Unit>
class Completer {
public:
    Completer() : state_(std::make_shared<detail::FutureState<T>>()) {}

    Future<T> future() const {
        Future<T> f;
        f.state_ = state_;
        return f;
    }
    bool isPending() const { return state_->status == FutureStatus::Pending; }
    void complete(int error, T result = T{}, std::string message = {}) {
        if (!isPending()) return;
        state_->error = error;
        state_->result = std::move(result);
        state_->message = std::move(message);
        state_->status = FutureStatus::Complete;
    }
    // The operation was abandoned: the future turns invalid.
    void invalidate() {
        if (isPending()) state_->status = FutureStatus::Invalid;
    }

private:
    std::shared_ptr<detail::FutureState<T>> state_;
};

}  // namespace sdk
