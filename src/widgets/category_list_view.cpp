#include "widgets/category_list_view.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "ui/scaled_layout.h"

namespace {
constexpr double kTileUnits = 150;
constexpr double kRowGapUnits = 10;
constexpr double kMarginUnits = 16;
constexpr double kCategoryIconUnits = 50;
}  // namespace

CategoryListView::CategoryListView(QWidget* parent) : QWidget(parent), grid_(new GridView(this)) {
  setObjectName(QStringLiteral("categoryListView"));
  grid_->setObjectName(QStringLiteral("categoryList"));
  auto* column = new ScaledColumn(this);
  column->addWidget(grid_);
  grid_->setColumns(1);
  grid_->setCells(this);
  connect(grid_, &GridView::cellTapped, this, [this](int index, QPoint) {
    if (onChanged_) onChanged_(index);
  });
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this] { relayout(); });
  relayout();
}

CategoryListView::~CategoryListView() { grid_->setCells(nullptr); }

void CategoryListView::setCategories(std::vector<Category> categories, int selected) {
  categories_ = std::move(categories);
  selected_ = selected;
  grid_->reset();
}

void CategoryListView::setSelected(int index) {
  selected_ = index;
  grid_->updateCells();
}

void CategoryListView::relayout() {
  icons_.clear();
  const int margin = DesignScale::px(kMarginUnits);
  grid_->setContentMargins(QMargins(margin, margin, margin, margin));
  grid_->setGaps(0, DesignScale::px(kRowGapUnits));
  grid_->setCellHeight(DesignScale::px(kTileUnits));
}

void CategoryListView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

const QPixmap& CategoryListView::iconPixmap(uint code, bool selected) const {
  const quint64 key = (quint64(code) << 1) | (selected ? 1 : 0);
  auto it = icons_.find(key);
  if (it == icons_.end())
    it = icons_.insert(key, Icons::pixmap(code, DesignScale::px(kCategoryIconUnits),
                                          selected ? QColor(Qt::white) : AppTheme::primaryDark));
  return *it;
}

void CategoryListView::paintCell(QPainter& painter, int index, const QRect& cell) const {
  const Category& category = categories_[index];
  const bool selected = index == selected_;
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath face;
  face.addRoundedRect(QRectF(cell), DesignScale::pxF(16), DesignScale::pxF(16));
  painter.fillPath(face, selected ? AppTheme::primaryDark : AppTheme::primaryLight);
  const int iconPx = DesignScale::px(kCategoryIconUnits);
  const QFont font = DesignScale::font(24, QFont::Bold);
  const QFontMetrics metrics(font);
  const int nameHeight = metrics.height() * 2;
  const int gap = DesignScale::px(8);
  const int top = cell.y() + (cell.height() - iconPx - gap - nameHeight) / 2;
  const QPixmap& icon = iconPixmap(category.icon, selected);
  painter.drawPixmap(cell.x() + (cell.width() - iconPx) / 2, top, icon);
  const QRect nameBox(cell.x() + DesignScale::px(8), top + iconPx + gap,
                      cell.width() - DesignScale::px(16), nameHeight);
  painter.setFont(font);
  painter.setPen(selected ? QColor(Qt::white) : AppTheme::primaryDark);
  // At most two lines, cut off with an ellipsis.
  QString text = category.name;
  const int width = nameBox.width();
  if (metrics.horizontalAdvance(text) > width) {
    int fit = int(text.size());
    while (fit > 1 && metrics.horizontalAdvance(text.left(fit)) > width) --fit;
    const int space = text.left(fit + 1).lastIndexOf(' ');
    if (space > 0) fit = space;
    text = text.left(fit).trimmed() + '\n' +
           metrics.elidedText(text.mid(fit).trimmed(), Qt::ElideRight, width);
  }
  painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop, text);
}
