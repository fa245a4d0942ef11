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
