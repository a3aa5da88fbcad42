// A callable kept by value: the engine's callbacks (scene builders, sound recipes, advert and
// analytics answers, queued jobs). It behaves as std::function does for everything the game uses
// (copies copy the callable, an empty one compares equal to nullptr and throws
// std::bad_function_call when called) but each kind of callable costs the browser module two small
// functions instead of a class with a virtual table and its type's name.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace rt {

[[noreturn]] void throwEmptyFunction();

template <class Signature> class Function;

template <class R, class... A> class Function<R(A...)> {
public:
    Function() = default;
    Function(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Function> &&
             !std::is_null_pointer_v<std::remove_cvref_t<F>> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>) Function(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D>)
            if (f == nullptr) return;
        target_ = new D(std::forward<F>(f));
        invoke_ = [](void* target, A... args) -> R {
            return std::invoke(*static_cast<D*>(target), std::forward<A>(args)...);
        };
        manage_ = [](void* target, bool copy) -> void* {
            if (copy) return new D(*static_cast<const D*>(target));
            delete static_cast<D*>(target);
            return nullptr;
        };
    }
    Function(const Function& other)
        : target_(other.target_ ? other.manage_(other.target_, true) : nullptr), invoke_(other.invoke_),
          manage_(other.manage_) {}
    Function(Function&& other) noexcept
        : target_(std::exchange(other.target_, nullptr)), invoke_(other.invoke_), manage_(other.manage_) {}
    Function& operator=(const Function& other) {
        Function copy(other);
        swap(copy);
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        Function moved(std::move(other));
        swap(moved);
        return *this;
    }
    Function& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~Function() { reset(); }

    explicit operator bool() const { return target_ != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) { return !f; }

    R operator()(A... args) const {
        if (!target_) throwEmptyFunction();
        return invoke_(target_, std::forward<A>(args)...);
    }

private:
    void reset() {
        if (target_) manage_(std::exchange(target_, nullptr), false);
    }
    void swap(Function& other) noexcept {
        std::swap(target_, other.target_);
        std::swap(invoke_, other.invoke_);
        std::swap(manage_, other.manage_);
    }

    void* target_ = nullptr;
    R (*invoke_)(void*, A...) = nullptr;
    // Copies the callable (`copy`) or deletes it.
    void* (*manage_)(void*, bool) = nullptr;
};

} // namespace rt
