#pragma once

#include <QObject>

// A deleter that hands the object to the event loop, for objects whose signals may still be
// on their way (std::unique_ptr<QNetworkReply, DeleteLater>).
struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};
