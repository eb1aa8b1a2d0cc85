#include "pages/qr_processing_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "foundation/clock.h"
#include "services/translation_service.h"
#include "ui/app_theme.h"
#include "ui/asset_pixmap.h"
#include "ui/design_scale.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "ui/spinner.h"
#include "widgets/text_button.h"

namespace {

struct StatusLook {
  const char* title;
  const char* picture;      // nullptr: the spinner
  const char* description;  // nullptr: none
};

const StatusLook& lookOf(QrcPaymentStatus status) {
  static const StatusLook looks[] = {
      {"qrCodePay.processingPayment", nullptr, nullptr},
      {"qrCodePay.paymentSuccessful", "tick.png", nullptr},
      {"qrCodePay.invalidBarcode", "invalidBarcode.png", "qrCodePay.barcodeDesc"},
      {"qrCodePay.paymentDeclined", "declined.png", "qrCodePay.declinedDesc"},
      {"qrCodePay.paymentCancelled", "declined.png", nullptr},
  };
  return looks[int(status)];
}

TextButton* dialogButton(QWidget* parent, const char* name) {
  auto* button = new TextButton({.fill = AppTheme::primaryDark, .label = Qt::white}, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

QrProcessingDialog::QrProcessingDialog(Clock& clock, TranslationService& translations,
                                       QWidget* parent)
    : QWidget(parent),
      translations_(translations),
      title_(plainLabel(QString(), this)),
      picture_(new QLabel(this)),
      spinner_(new Spinner(clock, this, AppTheme::primary)),
      description_(plainLabel(QString(), this)),
      cancel_(dialogButton(this, "qrCancelButton")),
      tryAgain_(dialogButton(this, "qrTryAgainButton")) {
  setObjectName(QStringLiteral("qrProcessingDialog"));
  title_->setObjectName(QStringLiteral("qrDialogTitle"));
  picture_->setObjectName(QStringLiteral("qrDialogPicture"));
  spinner_->setObjectName(QStringLiteral("qrDialogSpinner"));
  description_->setObjectName(QStringLiteral("qrDialogDescription"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  picture_->setAlignment(Qt::AlignCenter);
  description_->setAlignment(Qt::AlignCenter);
  description_->setWordWrap(true);
  setLabelColor(title_, AppTheme::text);
  setLabelColor(description_, AppTheme::text);

  // Spread evenly from top to bottom.
  auto* column = new ScaledColumn(this);
  column->setMargins(30, 20, 30, 30);
  column->addStretch();
  column->addWidget(title_);
  column->addStretch();
  column->addFixed(picture_, 0, 130);
  column->addFixed(spinner_, 160, 160, Qt::AlignHCenter);
  column->addStretch();
  column->addWidget(description_);
  column->addStretch();
  column->addFixed(cancel_, 150, 60, Qt::AlignHCenter);
  column->addFixed(tryAgain_, 200, 60, Qt::AlignHCenter);

  connect(cancel_, &TapArea::tapped, this, &QrProcessingDialog::cancelTapped);
  connect(tryAgain_, &TapArea::tapped, this, &QrProcessingDialog::tryAgainTapped);
  connect(&translations_, &TranslationService::localeChanged, this, &QrProcessingDialog::redraw);
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this, column] {
    column->units()->rescale();
    redraw();
  });
  redraw();
}

void QrProcessingDialog::show(QrcPaymentStatus status, bool cancelOffered,
                              const QString& descriptionKey) {
  status_ = status;
  cancelOffered_ = cancelOffered;
  descriptionKey_ = descriptionKey;
  redraw();
}

QSize QrProcessingDialog::sizeHint() const { return DesignScale::size(450, 450); }

void QrProcessingDialog::redraw() {
  const StatusLook& look = lookOf(status_);
  const bool pending = status_ == QrcPaymentStatus::Pending;
  title_->setFont(DesignScale::font(34, QFont::Bold));
  title_->setText(translations_.translate(QLatin1String(look.title)));
  spinner_->setVisible(pending);
  picture_->setVisible(!pending);
  if (look.picture)
    picture_->setPixmap(assetPixmap(QLatin1String(look.picture), DesignScale::size(124, 124)));
  const QString description = !descriptionKey_.isEmpty() && look.description
                                  ? descriptionKey_
                                  : QString::fromLatin1(look.description);
  description_->setFont(DesignScale::font(24));
  description_->setText(description.isEmpty() ? QString() : translations_.translate(description));
  description_->setVisible(!description.isEmpty());
  cancel_->setText(translations_.translate(QStringLiteral("cancel")));
  cancel_->setVisible(pending && cancelOffered_);
  tryAgain_->setText(translations_.translate(QStringLiteral("tryAgain")));
  tryAgain_->setVisible(!pending && status_ != QrcPaymentStatus::Success);
}

void QrProcessingDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  const double radius = DesignScale::pxF(20);
  path.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(path, Qt::white);
}
