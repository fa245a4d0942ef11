// A handler record of two words: a context pointer, then a plain function
// called as function(context, arguments...). Listeners of the event bus and
// of dictionaries store their handlers this way, so a handler is a static
// member or free function that casts the context back to its object.
#pragma once

template <class Sig>
struct Closure;

template <class... Args>
struct Closure<void (Args...)>
{
    void* context = nullptr;
    void (*function) (void* context, Args... arguments) = nullptr;
};

namespace closure_detail
{
template <auto Member, class Pointer = decltype (Member)>
struct MemberCall;

template <auto Member, class T, class... Args>
struct MemberCall<Member, void (T::*) (Args...)>
{
    static void call (void* context, Args... arguments) { (static_cast<T*> (context)->*Member) (arguments...); }
};
}

// The handler that calls a member on the object the context points to, so a
// listener needs no static trampoline of its own:
//   listen (EV_STOCK_EMPTY, this, thunk<&gcGameplay::onStockEmpty>);
// The record stays two words: the member is part of the function's type.
template <auto Member>
inline constexpr auto thunk = &closure_detail::MemberCall<Member>::call;
