#include "components/setting_row.h"

#include <QLabel>

#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"

SettingRow::SettingRow(const QString& label, QWidget* control, double controlWidth,
                       double controlHeight, QWidget* parent, double width)
    : QWidget(parent), label_(plainLabel(label, this)) {
  label_->setObjectName(QStringLiteral("settingLabel"));
  setLabelColor(label_, QColor(74, 74, 74));
  control->setParent(this);
  auto* row = new ScaledRow(this);
  row->setMargins(kInset, 0, kInset, 0);
  row->addWidget(label_, 0, Qt::AlignVCenter);
  row->addStretch();
  row->addFixed(control, controlWidth, controlHeight, Qt::AlignVCenter);
  row->units()->fixSize(this, width, kHeight);
  relayout();
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &SettingRow::relayout);
}

void SettingRow::relayout() { label_->setFont(DesignScale::font(kLabelSize, QFont::Bold)); }
