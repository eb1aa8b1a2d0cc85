#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <utility>

// Runs a coroutine that nobody awaits. QCoro tasks start at once; this keeps the task alive
// until it ends and writes an exception that escapes it to the kiosk log (kioskLog), named by
// `what` (a literal) and the error's kind, instead of losing it. A task's value is dropped.
// `then` runs when the task has ended (at once if it already has), thrown or not, but only
// while `owner` still lives; with no owner it always runs. The coroutine itself checks what it
// touches after each co_await.
//
//   runDetached(this, "print receipt", printInvoiceReceipt());
//   runDetached(this, "open the menu", navigator->push(RouteNames::menu));
namespace detail {
QCoro::Task<> awaitDetached(QPointer<const QObject> owner, bool owned, const char* what,
                            QCoro::Task<> task, std::function<void()> then);

template <class T>
QCoro::Task<> dropValue(QCoro::Task<T> task) {
  co_await std::move(task);
}
}  // namespace detail

template <class T>
void runDetached(const QObject* owner, const char* what, QCoro::Task<T> task,
                 std::function<void()> then = {}) {
  if constexpr (std::is_void_v<T>)
    detail::awaitDetached(owner, owner != nullptr, what, std::move(task), std::move(then));
  else
    detail::awaitDetached(owner, owner != nullptr, what, detail::dropValue(std::move(task)),
                          std::move(then));
}
