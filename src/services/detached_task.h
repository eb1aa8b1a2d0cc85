#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <utility>

#include "services/log_categories.h"

// Runs a coroutine that nobody awaits. QCoro tasks start at once; this keeps the task alive
// until it ends and writes an exception that escapes it to the log, named by `what`, instead of
// losing it. While `owner` is given, `then` runs with the task's end only if the owner still
// lives; the coroutine itself checks what it touches after each co_await.
//
//   runDetached(this, "print receipt", printInvoiceReceipt());
namespace detail {
QCoro::Task<> awaitDetached(QPointer<const QObject> owner, bool owned, const char* what,
                            QCoro::Task<> task, std::function<void()> then);
}

inline void runDetached(const QObject* owner, const char* what, QCoro::Task<> task,
                        std::function<void()> then = {}) {
  detail::awaitDetached(owner, owner != nullptr, what, std::move(task), std::move(then));
}
