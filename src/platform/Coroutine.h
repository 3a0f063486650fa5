#pragma once

// The one place that names the coroutine library: the web toolchain still ships it as
// <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace cauldron::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace cauldron::co
#else
#include <experimental/coroutine>
namespace cauldron::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace cauldron::co
#endif
