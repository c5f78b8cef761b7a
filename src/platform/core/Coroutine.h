#pragma once
// The coroutine types the routines use. Older standard libraries (the web build's among them)
// ship them only as <experimental/coroutine>, which clang still compiles C++20 coroutines with.
#if __has_include(<coroutine>)
#include <coroutine>
namespace zuno::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace zuno::coro
#else
#include <experimental/coroutine>
namespace zuno::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace zuno::coro
#endif
