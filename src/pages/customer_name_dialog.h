#pragma once

#include <memory>

#include "widgets/dialog_panel.h"

class LabelButton;
class QLabel;
class QLineEdit;
class TouchKeyboard;
class TranslationService;
struct OrderEntity;

// Asks for the customer's name before a signed card sale is booked. The field holds at most
// kMaxLength characters and no control characters, however they come in. Every change of the
// text is written into the order's customerName at once; confirm closes it with true only once the
// field is not empty, otherwise the field shows "enterYourName".
class CustomerNameDialog : public DialogPanel {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 64;

  static QString prompt() {
    return QStringLiteral("For better to reach you out. Please enter your name");
  }

  CustomerNameDialog(TouchKeyboard& keyboard, TranslationService& translations,
                     std::shared_ptr<OrderEntity> order, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QString errorText() const;

 protected:
  void retranslate() override;
  void relayout() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _confirmClick();

  TouchKeyboard& keyboard_;
  TranslationService& translations_;
  std::shared_ptr<OrderEntity> order_;
  QLabel* prompt_;
  QWidget* frame_;
  QLineEdit* field_;
  QLabel* error_;
  LabelButton* confirm_;
  bool invalid_ = false;
};
