#pragma once

#include <QString>
#include <QWidget>

class LabelButton;
class QLabel;
class TranslationService;

// The message of a failed card attempt in a white box over the whole window, with "ok". OK and
// a tap beside the box both close it with no result.
class CardWarningDialog : public QWidget {
  Q_OBJECT
 public:
  CardWarningDialog(TranslationService& translations, const QString& message,
                    QWidget* parent = nullptr);

  QWidget* box() const { return box_; }
  QString message() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QWidget* box_;
  QLabel* message_;
  LabelButton* ok_;
};
