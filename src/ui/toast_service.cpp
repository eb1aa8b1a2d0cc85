#include "ui/toast_service.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/clock.h"
#include "services/outside_text.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/spinner.h"

namespace {

// The widest a box gets, as a share of the window's width; longer texts wrap.
constexpr double kMaxWidthShare = 0.8;

// The rounded dark box that holds the toast text or the spinner.
class OverlayBox : public QWidget {
 public:
  explicit OverlayBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const DesignScale::Use scale(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = DesignScale::pxF(16);
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, QColor(0, 0, 0, 204));
  }
};

// Where an overlay's box goes: the host's part for its area (the screens' column, or the whole
// window while staff are in front), drawn at that area's scale.
DesignScale::Area areaFor(QWidget* host) {
  auto* screens = qobject_cast<ScreenHost*>(host);
  return screens ? screens->overlayArea() : DesignScale::Area::Screens;
}
QRect areaRect(QWidget* host, DesignScale::Area area) {
  auto* screens = qobject_cast<ScreenHost*>(host);
  return screens ? screens->areaRect(area) : host->rect();
}

// Covers the host; paints the mask and holds the box.
class OverlayWidget : public QWidget {
 public:
  OverlayWidget(Clock& clock, QWidget* host, bool busy, const QString& text, ToastPosition position,
                OverlayMask mask)
      : QWidget(host), position_(position), mask_(mask), area_(areaFor(host)) {
    DesignScale::setArea(this, area_);
    const DesignScale::Use scale(area_);
    setAttribute(Qt::WA_TransparentForMouseEvents, mask == OverlayMask::None);
    box_ = new OverlayBox(this);
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(box_);
    const int padV = DesignScale::px(busy ? 30 : 20);
    const int padH = DesignScale::px(30);
    layout->setContentsMargins(padH, padV, padH, padV);
    layout->setSpacing(DesignScale::px(16));
    if (busy) {
      auto* spinner = new Spinner(clock, box_, Qt::white);
      spinner->setFixedSize(DesignScale::size(80, 80));
      layout->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    if (!text.isEmpty()) {
      label_ =
          plainLabel(text, LabelStyle{30, QFont::Normal, Qt::white, Qt::AlignCenter, true}, box_);
      // The whole width of the box: the box's height is worked out for the lines at that width.
      layout->addWidget(label_);
    }
    host->installEventFilter(this);
    relayout();
    show();
    raise();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) relayout();
    return false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (mask_ == OverlayMask::Black) QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128));
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

 private:
  void relayout() {
    const DesignScale::Use scale(area_);
    auto* host = parentWidget();
    setGeometry(host->rect());
    const QRect place = areaRect(host, area_);
    // One line when the text fits at the widest box; otherwise as many lines as it takes.
    const int width = std::min(naturalWidth(), int(place.width() * kMaxWidthShare));
    QLayout* layout = box_->layout();
    layout->invalidate();
    const int height =
        layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
    QRect area(0, 0, width, std::min(height, place.height()));
    area.moveCenter(place.center());
    const int edge = DesignScale::px(150);
    if (position_ == ToastPosition::Top) area.moveTop(place.top() + edge);
    if (position_ == ToastPosition::Bottom) area.moveBottom(place.bottom() + 1 - edge);
    box_->setGeometry(area);
  }

  // The box's width with the text on as few lines as its line breaks allow.
  int naturalWidth() const {
    int width = box_->sizeHint().width();
    if (!label_) return width;
    const QFontMetrics metrics(label_->font());
    int line = 0;
    for (const QString& part : label_->text().split(QLatin1Char('\n')))
      line = std::max(line, metrics.horizontalAdvance(part));
    const QMargins margins = box_->layout()->contentsMargins();
    // A few pixels beyond the advance, so rounding never breaks the last word off.
    return std::max(width, line + 4 + margins.left() + margins.right());
  }

  ToastPosition position_;
  OverlayMask mask_;
  DesignScale::Area area_;
  OverlayBox* box_ = nullptr;
  QLabel* label_ = nullptr;
};

}  // namespace

ToastService::ToastService(Clock& clock) : clock_(clock) {}

ToastService::~ToastService() { clear(); }

void ToastService::clear() {
  delete expiry_;
  expiry_ = nullptr;
  if (widget_) {
    widget_->hide();
    widget_->deleteLater();
  }
  widget_ = nullptr;
  kind_ = Kind::None;
  text_.clear();
}

void ToastService::present(Kind kind, const QString& text, ToastOptions options) {
  clear();
  kind_ = kind;
  text_ = typedText(text, kMaxTextLength, true);
  options_ = options;
  if (host_)
    widget_ =
        new OverlayWidget(clock_, host_, kind == Kind::Busy, text_, options.position, options.mask);
}

void ToastService::setHost(QWidget* host) {
  clear();
  host_ = host;
}

void ToastService::clearHost() { setHost(nullptr); }

void ToastService::show(const QString& text, ToastOptions options) {
  present(Kind::Toast, text, options);
  expiry_ = new QObject;
  clock_.schedule(std::max(0, options.durationMs), expiry_, [this] { clear(); });
}

void ToastService::showBusy(const QString& text, OverlayMask mask) {
  ToastOptions options;
  options.mask = mask;
  present(Kind::Busy, text, options);
}

void ToastService::hideBusy() {
  if (kind_ == Kind::Busy) clear();
}

void ToastService::dismiss() { clear(); }
