#include "components/branch.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QStringListModel>
#include <algorithm>

#include "services/detached_task.h"
#include "services/endpoints.h"
#include "services/kiosk_settings.h"
#include "services/settings_keys.h"
#include "services/settings_provider.h"
#include "services/staff_login_service.h"
#include "ui/app_theme.h"
#include "ui/card_style.h"
#include "ui/design_scale.h"
#include "ui/dialog_layer.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/route_names.h"
#include "ui/scaled_layout.h"
#include "ui/toast_service.h"
#include "widgets/button.h"
#include "widgets/list_view.h"

namespace {

// One branch: its name centred, a thin grey line along the bottom; the whole row is the target.
class BranchRowDelegate : public RowDelegate {
 public:
  explicit BranchRowDelegate(QObject* parent) : RowDelegate(Branch::kRow, parent) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const DesignScale::Use scale(option.widget);
    painter->save();
    painter->setFont(DesignScale::font(34, QFont::Bold));
    painter->setPen(AppTheme::accent);
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->setPen(QPen(AppTheme::grey, std::max(0.5, DesignScale::pxF(0.5))));
    const double bottom = option.rect.bottom() + 0.5;
    painter->drawLine(QPointF(option.rect.left(), bottom),
                      QPointF(option.rect.right() + 1, bottom));
    painter->restore();
  }
};

}  // namespace

Branch::Branch(const Parts& parts, ToastService& toasts,
               std::vector<std::shared_ptr<LoginResponseDataAvailableBranch>> availableBranches,
               std::string companyId, std::string token, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      toasts_(toasts),
      branches_(std::move(availableBranches)),
      companyId_(std::move(companyId)),
      token_(std::move(token)),
      header_(new QWidget(this)),
      title_(fillTitleBar(header_, QStringLiteral("Please select a branch"))),
      list_(new ListView(this)) {
  setObjectName(QStringLiteral("Branch"));
  header_->setObjectName(QStringLiteral("branchHeader"));
  title_->setObjectName(QStringLiteral("branchTitle"));

  // The names as plain text: the delegate draws them, never as markup.
  QStringList names;
  for (const auto& branch : branches_)
    names << (branch && branch->name ? QString::fromStdString(*branch->name) : QString());
  list_->setObjectName(QStringLiteral("branchList"));
  list_->setModel(new QStringListModel(names, list_));
  list_->setRowDelegate(new BranchRowDelegate(list_));
  connect(list_, &ListView::rowTapped, this,
          [this](int row) { runDetached(this, "branch confirmation", choose(row)); });

  const QSizeF size = designSize(branches_.size());
  const double slots = double(std::min<std::size_t>(branches_.size(), kVisibleSlots));
  auto* column = new ScaledColumn(this);
  column->addFixed(header_, 0, kHeader);
  if (branches_.empty()) {
    // Nothing to choose: say so and lead back to the log-in form, which keeps what was typed.
    list_->hide();
    empty_ = plainLabel(QString::fromLatin1(kNoBranchText), this);
    empty_->setObjectName(QStringLiteral("branchEmptyText"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    setLabelColor(empty_, AppTheme::accent);
    Button::Options options;
    options.label = QString::fromLatin1(kBackText);
    options.cornerRadius = 6;
    options.onTap = [this] { DialogLayer::closeDialogOf(this); };
    back_ = new Button(options, this);
    back_->setObjectName(QStringLiteral("branchBackButton"));
    column->addGap(40);
    column->addFixed(empty_, kWidth - 80, 0, Qt::AlignHCenter);
    column->addGap(40);
    column->addFixed(back_, kBackWidth, kBackHeight, Qt::AlignHCenter);
  } else {
    column->addFixed(list_, 0, kSlot * slots);
  }
  column->addStretch();
  column->units()->fixSize(this, size.width(), size.height());

  setCardElevation(this);
  relayout();
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, &Branch::relayout);
}

QSizeF Branch::designSize(std::size_t branches) {
  if (branches == 0) return QSizeF(kWidth, kEmptyHeight);
  const double slots = double(std::min<std::size_t>(branches, kVisibleSlots));
  return QSizeF(kWidth, kSlot * slots + kExtra);
}

QSize Branch::sizeHint() const {
  const QSizeF size = designSize(branches_.size());
  return DesignScale::size(size.width(), size.height());
}

void Branch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
}

void Branch::relayout() {
  title_->setFont(DesignScale::font(28, QFont::Bold));
  if (empty_) empty_->setFont(DesignScale::font(30));
  if (back_)
    back_->setSizes(DesignScale::pxF(kBackWidth), DesignScale::pxF(kBackHeight),
                    DesignScale::pxF(30));
}

QCoro::Task<> Branch::choose(int index) {
  if (confirming_ || index < 0 || index >= rowCount() || !branches_[std::size_t(index)]) co_return;
  QPointer<Branch> self(this);
  confirming_ = true;
  // Another choice is open again only after a refused or failed confirmation.
  bool accepted = false;
  const auto done = qScopeGuard([self, &accepted] {
    if (self && !accepted) self->confirming_ = false;
  });
  const std::string branchId = branches_[std::size_t(index)]->id.value_or("");
  const std::string companyId = companyId_;
  ToastService& toasts = toasts_;  // the dialog may close meanwhile
  const Parts parts = parts_;
  using Outcome = StaffLoginService::ConfirmResult::Outcome;
  const StaffLoginService::ConfirmResult result = co_await StaffLoginService::confirmBranch(
      parts.api, parts.endpoints, companyId, branchId, token_);
  switch (result.outcome) {
    case Outcome::Failed:  // the dialog stays open for another choice
      toasts.show(QString::fromLatin1(kNetworkFailed), {ToastPosition::Top});
      co_return;
    case Outcome::Refused:
      toasts.show(result.message, {ToastPosition::Top});
      co_return;
    case Outcome::Accepted:
      accepted = true;
      break;
  }
  parts.kioskSettings.putString(SettingsKeys::branchId, branchId);
  parts.kioskSettings.putString(SettingsKeys::companyId, companyId);
  // The store settings as the start-up check loads them, so the attract screen shows the
  // store's pictures and takes its first tap; a failure shows its own toast.
  if (parts.endpoints.checkLocalServer()) co_await parts.settings.setSetting();
  if (!self) co_return;
  // The attract screen goes on the screens' own stack, where its openings by name and the
  // watchdog work as after the start-up check; the dialog and the log-in screen go away.
  QWidget* screens = parentWidget() ? parentWidget() : this;
  QPointer<Navigator> navigator(Navigator::of(screens));
  DialogLayer::closeDialogOf(this);
  if (navigator)
    runDetached(navigator, "open the attract screen",
                navigator->navigateTo(RouteNames::start, true, Navigator::Transition::Slide));
}
