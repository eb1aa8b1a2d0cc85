#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <vector>

// Takes every message that would reach standard error while it lives, in place of Qt Test's own
// handler (restored when it goes). Messages of disabled categories never arrive.
class LogCapture {
 public:
  struct Line {
    QtMsgType type;
    QString category;
    QString text;
  };

  LogCapture() : outer_(current()) {
    current() = this;
    previous_ = qInstallMessageHandler(&LogCapture::record);
  }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    current() = outer_;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // The lines of one level ("category: text"), of every category or of the one named.
  QStringList of(QtMsgType type, const QString& category = {}) const {
    QStringList out;
    for (const Line& line : lines_)
      if (line.type == type && (category.isEmpty() || line.category == category))
        out << line.category + QStringLiteral(": ") + line.text;
    return out;
  }
  // Whether any line carries the text.
  bool mentions(const QString& text) const {
    for (const Line& line : lines_)
      if (line.text.contains(text)) return true;
    return false;
  }

 private:
  static LogCapture*& current() {
    static LogCapture* capture = nullptr;
    return capture;
  }
  static void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (LogCapture* capture = current())
      capture->lines_.push_back({type, QString::fromLatin1(context.category), text});
  }

  LogCapture* outer_;
  QtMessageHandler previous_ = nullptr;
  std::vector<Line> lines_;
};
