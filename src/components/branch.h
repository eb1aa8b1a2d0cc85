#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "model/login_response_entity.h"

class QLabel;
class QScrollArea;

// The branch choice that the staff log-in opens once the cloud has accepted the account: a card
// with one row per offered branch. A tapped row is confirmed with the cloud; when the cloud
// agrees the branch and company ids are stored and the attract screen opens. A refused or failed
// confirmation leaves the dialog open for another choice. The dialog has no close control.
class Branch : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWidth = 606, kHeader = 74, kSlot = 178, kRow = 88, kExtra = 96;
  static constexpr int kVisibleSlots = 5;

  Branch(std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> availableBranches,
         std::string companyId, std::string token, QWidget* parent = nullptr);

  // The card's size in design units: 606 x (178 m + 96), m the branches up to five.
  static QSizeF designSize(std::size_t branches);
  QWidget* row(int index) const;
  int rowCount() const { return int(rows_.size()); }

  // Confirms branch i as a tap on its row does.
  QCoro::Task<> choose(int index);

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void relayout();

  std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> branches_;
  std::string companyId_;
  std::string token_;
  QWidget* header_;
  QLabel* title_;
  QScrollArea* list_;
  std::vector<QWidget*> rows_;
};
