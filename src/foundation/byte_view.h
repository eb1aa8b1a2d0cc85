#pragma once

#include <QByteArray>
#include <cstddef>
#include <string_view>

// The bytes as a view, for readers of text that take std::string_view.
inline std::string_view viewOf(const QByteArray& bytes) {
  return {bytes.constData(), std::size_t(bytes.length())};
}
