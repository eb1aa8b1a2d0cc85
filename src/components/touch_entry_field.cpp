#include "components/touch_entry_field.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "widgets/tap_area.h"

namespace {

constexpr double kFrameUnits = 2;
constexpr double kRadius = 5;
constexpr double kEntryTextUnits = 30;
constexpr double kErrorUnits = 20;

// The bordered box; a thicker border marks the active box.
class EntryBox : public TapArea {
 public:
  explicit EntryBox(QWidget* parent) : TapArea(parent) {}
  bool active = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = DesignScale::pxF(kFrameUnits) * (active ? 1.5 : 1.0);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2),
                        kRadius, kRadius);
    painter.fillPath(path, Qt::white);
    painter.strokePath(path, QPen(active ? AppTheme::primaryDark : AppTheme::primary, border));
  }
};

}  // namespace

TouchEntryField::TouchEntryField(const QString& objectName, double widthUnits, double heightUnits,
                                 QWidget* parent)
    : QWidget(parent),
      widthUnits_(widthUnits),
      heightUnits_(heightUnits),
      box_(new EntryBox(this)),
      shown_(plainLabel(QString(), box_)),
      error_(plainLabel(QString(), this)) {
  setObjectName(objectName);
  box_->setObjectName(objectName + "Box");
  shown_->setObjectName(objectName + "Text");
  error_->setObjectName(objectName + "Error");
  shown_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setLabelColor(error_, AppTheme::error);
  error_->hide();
  auto* inBox = new QVBoxLayout(box_);
  inBox->addWidget(shown_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(box_);
  column->addWidget(error_);
  column->addStretch(1);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  connect(box_, &TapArea::tapped, this, &TouchEntryField::tapped);
  relayout();
}

void TouchEntryField::setText(const QString& text) {
  text_ = text;
  refresh();
}

void TouchEntryField::setHint(const QString& hint) {
  hint_ = hint;
  refresh();
}

bool TouchEntryField::validate() {
  const QString message = check_ ? check_(text_) : QString();
  error_->setText(message);
  error_->setVisible(!message.isEmpty());
  return message.isEmpty();
}

QString TouchEntryField::errorText() const {
  return error_->isVisible() ? error_->text() : QString();
}

void TouchEntryField::setActive(bool active) {
  active_ = active;
  static_cast<EntryBox*>(box_)->active = active;
  box_->update();
}

void TouchEntryField::relayout() {
  box_->setFixedSize(DesignScale::size(widthUnits_, heightUnits_));
  setFixedWidth(DesignScale::px(widthUnits_));
  shown_->setFont(DesignScale::font(kEntryTextUnits));
  error_->setFont(DesignScale::font(kErrorUnits));
  const int inset = DesignScale::px(16);
  box_->layout()->setContentsMargins(inset, 0, inset, 0);
}

void TouchEntryField::refresh() {
  const bool empty = text_.isEmpty();
  shown_->setText(empty ? hint_ : text_);
  setLabelColor(shown_, empty ? AppTheme::grey : AppTheme::text);
}
