#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <vector>

#include "generated/json/base/json.h"

// Small generated pictures for the fakes: item photos, banners, receipts.

// The image as PNG bytes.
QByteArray pngBytes(const QImage& image);

// A plain picture: a colour field with a frame and the label written across it. Text is drawn
// only when a QGuiApplication runs (fonts need one); the picture is valid either way.
QImage placeholderImage(const QString& label, QSize size, QColor color);

// A colour derived from the text, so each placeholder looks different but stays the same.
QColor colourFor(const QString& text);

// Every http address in the JSON value (at any depth) whose host is host, in document order,
// without repeats.
std::vector<QUrl> httpUrlsOnHost(const Json& value, const QString& host);
