#pragma once

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class ImageCache;

// An image loaded from an address through the kiosk's ImageCache, decoded at the widget's size
// when it has one by then, and drawn without a copy when it is drawn at the size it was decoded
// at; a stretched one is kept at the size it was last drawn at. Until it has loaded, and for good
// when it cannot be loaded (not http or https, no answer, no image, too large, cut short), the
// placeholder shows.
class NetworkImage : public QWidget {
  Q_OBJECT
 public:
  enum class Fit {
    Fill,     // stretched to the whole widget
    Contain,  // whole image, aspect kept
    Cover,    // fills the widget, aspect kept, cropped
  };
  enum class State { Empty, Loading, Loaded, Failed };

  // Loads through images, which outlives the widget.
  explicit NetworkImage(ImageCache& images, QWidget* parent = nullptr);
  NetworkImage(ImageCache& images, const QString& url, QWidget* parent = nullptr);
  ~NetworkImage() override;

  // An address as servers write it; backslashes count as "/".
  void setUrl(const QString& url);
  void setUrl(const QUrl& url);
  QUrl url() const { return url_; }

  void setFit(Fit fit);
  // Drawn while loading and on failure.
  void setPlaceholderColor(QColor color);

  State state() const { return state_; }
  QImage image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> fetch(QPointer<NetworkImage> self, QUrl url, QSize shown,
                             quint64 generation);
  // Device pixels of the widget once it has been given a size; empty before.
  QSize shownSize() const;
  void finish(const QImage& image);
  void abandonLoad();

  ImageCache& images_;
  QUrl url_;
  QPointer<ImageCache> cache_;  // the cache of the running load
  QSize requested_;             // the size the running or last load asked for
  Fit fit_ = Fit::Cover;
  State state_ = State::Empty;
  QImage image_;
  QColor placeholderColor_ = QColor(243, 245, 245);
  quint64 generation_ = 0;
  bool fitted_ = false;  // image_ is the stretched picture at the size it was last drawn at
  QPixmap scaled_;  // image_ drawn at the last paint size, when that is not its own, when that is
                    // not its own
};
