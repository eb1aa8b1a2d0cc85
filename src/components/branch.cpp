#include "components/branch.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "route/routes.h"
#include "services/detached_task.h"
#include "services/settings_keys.h"
#include "services/sp_util.h"
#include "services/staff_login_service.h"
#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/dialog_layer.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/toast_service.h"
#include "widgets/tap_area.h"

namespace {

// One branch: its name centred, a thin grey line along the bottom; the whole row is the target.
class BranchRow : public TapArea {
 public:
  BranchRow(const QString& name, QWidget* parent) : TapArea(parent) {
    label_ = plainLabel(name, this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(label_, AppTheme::accent);
  }
  void relayout() {
    label_->setFont(DesignScale::font(34, QFont::Bold));
    label_->setGeometry(rect());
  }

 protected:
  void resizeEvent(QResizeEvent*) override { label_->setGeometry(rect()); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(AppTheme::grey, std::max(0.5, DesignScale::pxF(0.5))));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
  }

 private:
  QLabel* label_;
};

}  // namespace

Branch::Branch(std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> availableBranches,
               std::string companyId, std::string token, QWidget* parent)
    : QWidget(parent),
      branches_(std::move(availableBranches)),
      companyId_(std::move(companyId)),
      token_(std::move(token)),
      header_(new QWidget(this)),
      title_(plainLabel(QStringLiteral("Please select a branch"), header_)),
      list_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("Branch"));
  header_->setObjectName(QStringLiteral("branchHeader"));
  header_->setAutoFillBackground(true);
  QPalette headerPalette = header_->palette();
  headerPalette.setColor(QPalette::Window, AppTheme::primary);
  header_->setPalette(headerPalette);
  title_->setObjectName(QStringLiteral("branchTitle"));
  title_->setAlignment(Qt::AlignCenter);
  setLabelColor(title_, Qt::white);

  list_->setObjectName(QStringLiteral("branchList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* rows = new QWidget;
  rows->setAutoFillBackground(true);
  QPalette rowsPalette = rows->palette();
  rowsPalette.setColor(QPalette::Window, Qt::white);
  rows->setPalette(rowsPalette);
  list_->setWidget(rows);
  for (std::size_t i = 0; i < branches_.size(); ++i) {
    const auto& branch = branches_[i];
    const QString name = branch && branch->name ? QString::fromStdString(*branch->name) : QString();
    auto* row = new BranchRow(name, rows);
    row->setObjectName(QStringLiteral("branchRow%1").arg(i));
    connect(row, &TapArea::tapped, this,
            [this, i] { runDetached(this, "branch confirmation", choose(int(i))); });
    rows_.push_back(row);
  }

  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(QColor(0, 0, 0, 90));
  shadow->setBlurRadius(40);
  shadow->setOffset(0, 10);
  setGraphicsEffect(shadow);
  relayout();
}

QSizeF Branch::designSize(std::size_t branches) {
  const double slots = double(std::min<std::size_t>(branches, kVisibleSlots));
  return QSizeF(kWidth, kSlot * slots + kExtra);
}

QWidget* Branch::row(int index) const {
  return index >= 0 && index < rowCount() ? rows_[std::size_t(index)] : nullptr;
}

QSize Branch::sizeHint() const {
  const QSizeF size = designSize(branches_.size());
  return DesignScale::size(size.width(), size.height());
}

void Branch::resizeEvent(QResizeEvent*) { relayout(); }

void Branch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
}

void Branch::relayout() {
  using DS = DesignScale;
  setFixedSize(sizeHint());
  header_->setGeometry(0, 0, width(), DS::px(kHeader));
  title_->setFont(DS::font(28, QFont::Bold));
  title_->setGeometry(header_->rect());
  const double slots = double(std::min<std::size_t>(branches_.size(), kVisibleSlots));
  list_->setGeometry(0, DS::px(kHeader), width(), DS::px(kSlot * slots));
  const int rowHeight = DS::px(kRow);
  list_->widget()->setFixedSize(width(), rowHeight * int(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->setGeometry(0, int(i) * rowHeight, width(), rowHeight);
    static_cast<BranchRow*>(rows_[i])->relayout();
  }
}

QCoro::Task<> Branch::choose(int index) {
  if (index < 0 || index >= rowCount() || !branches_[std::size_t(index)]) co_return;
  QPointer<Branch> self(this);
  const std::string branchId = branches_[std::size_t(index)]->id.value_or("");
  const std::string companyId = companyId_;
  using Outcome = StaffLoginService::ConfirmResult::Outcome;
  const StaffLoginService::ConfirmResult result =
      co_await StaffLoginService::confirmBranch(companyId, branchId, token_);
  switch (result.outcome) {
    case Outcome::Failed:  // the dialog stays open for another choice
      co_return;
    case Outcome::Refused:
      ToastService::show(result.message, {ToastPosition::Top});
      co_return;
    case Outcome::Accepted:
      break;
  }
  SpUtil::putString(SettingsKeys::branchId, branchId);
  SpUtil::putString(SettingsKeys::companyId, companyId);
  if (!self) co_return;
  // The attract screen goes on the screens' own stack, where its openings by name and the
  // watchdog work as after the start-up check; the dialog and the log-in screen go away.
  QWidget* screens = parentWidget() ? parentWidget() : this;
  QPointer<QWidget> context(Navigator::of(screens));
  DialogLayer::closeDialogOf(this);
  if (context)
    runDetached(context, "open the attract screen",
                Routes::navigateTo(context, RouteNames::start, true, Navigator::Transition::Slide));
}
