#include "widgets/category_list_view.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/icons.h"
#include "ui/scaled_layout.h"
#include "widgets/list_view.h"

namespace {
constexpr double kTileUnits = 150;
constexpr double kRowGapUnits = 10;
constexpr double kMarginUnits = 16;
constexpr double kCategoryIconUnits = 50;

// A tile in its row: the row less the side margins and the gap below.
QRect tileIn(const QRect& row) {
  const int margin = DesignScale::px(kMarginUnits);
  return QRect(row.x() + margin, row.y(), std::max(1, row.width() - 2 * margin),
               DesignScale::px(kTileUnits));
}

// Paints a category's tile from its row: icon and name, coloured by the selection.
class CategoryDelegate : public RowDelegate {
 public:
  explicit CategoryDelegate(QObject* parent = nullptr)
      : RowDelegate(kTileUnits + kRowGapUnits, parent) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect cell = tileIn(option.rect);
    const bool selected = index.data(CategoryListView::SelectedRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(cell), DesignScale::pxF(16), DesignScale::pxF(16));
    painter->fillPath(face, selected ? AppTheme::primaryDark : AppTheme::primaryLight);
    const int iconPx = DesignScale::px(kCategoryIconUnits);
    const QFont font = DesignScale::font(24, QFont::Bold);
    const QFontMetrics metrics(font);
    const int nameHeight = metrics.height() * 2;
    const int gap = DesignScale::px(8);
    const int top = cell.y() + (cell.height() - iconPx - gap - nameHeight) / 2;
    painter->drawPixmap(cell.x() + (cell.width() - iconPx) / 2, top,
                        iconPixmap(index.data(CategoryListView::IconRole).toUInt(), selected));
    const QRect nameBox(cell.x() + DesignScale::px(8), top + iconPx + gap,
                        cell.width() - DesignScale::px(16), nameHeight);
    painter->setFont(font);
    painter->setPen(selected ? QColor(Qt::white) : AppTheme::primaryDark);
    // At most two lines, cut off with an ellipsis.
    QString text = index.data(Qt::DisplayRole).toString();
    const int width = nameBox.width();
    if (metrics.horizontalAdvance(text) > width) {
      int fit = int(text.size());
      while (fit > 1 && metrics.horizontalAdvance(text.left(fit)) > width) --fit;
      const int space = text.left(fit + 1).lastIndexOf(' ');
      if (space > 0) fit = space;
      text = text.left(fit).trimmed() + '\n' +
             metrics.elidedText(text.mid(fit).trimmed(), Qt::ElideRight, width);
    }
    painter->drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop, text);
    painter->restore();
  }

 private:
  // The icon drawn in its colour, kept per code point, colour and size.
  const QPixmap& iconPixmap(uint code, bool selected) const {
    const int side = DesignScale::px(kCategoryIconUnits);
    const quint64 key = (quint64(side) << 33) | (quint64(code) << 1) | (selected ? 1 : 0);
    auto it = icons_.find(key);
    if (it == icons_.end())
      it = icons_.insert(
          key, Icons::pixmap(code, side, selected ? QColor(Qt::white) : AppTheme::primaryDark));
    return *it;
  }

  mutable QHash<quint64, QPixmap> icons_;
};

}  // namespace

// The categories as rows.
class CategoryListView::Rows : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(categories.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= int(categories.size())) return {};
    const Category& category = categories[std::size_t(index.row())];
    switch (role) {
      case Qt::DisplayRole:
        return category.name;
      case IconRole:
        return category.icon;
      case SelectedRole:
        return index.row() == selected;
      default:
        return {};
    }
  }
  void reset(std::vector<Category> shown, int selectedRow) {
    beginResetModel();
    categories = std::move(shown);
    selected = selectedRow;
    endResetModel();
  }
  void select(int row) {
    const int before = std::exchange(selected, row);
    for (int changed : {before, row})
      if (changed >= 0 && changed < rowCount()) Q_EMIT dataChanged(index(changed), index(changed));
  }

  std::vector<Category> categories;
  int selected = 0;
};

CategoryListView::CategoryListView(QWidget* parent)
    : QWidget(parent), rows_(new Rows(this)), list_(new ListView(this)) {
  setObjectName(QStringLiteral("categoryListView"));
  list_->setObjectName(QStringLiteral("categoryList"));
  list_->viewport()->setAutoFillBackground(false);
  list_->setRowDelegate(new CategoryDelegate);
  list_->setModel(rows_);
  auto* column = new ScaledColumn(this);
  // The first tile 16 below the top; the last row's gap and 6 more above the bottom.
  column->setMargins(0, kMarginUnits, 0, kMarginUnits - kRowGapUnits);
  column->addWidget(list_);
  connect(list_, &ListView::rowTapped, this, [this](int index) {
    // The tile answers; the margins beside it and the gap below it do not.
    if (onChanged_ && tileRect(index).contains(list_->lastReleasePosition())) onChanged_(index);
  });
}

CategoryListView::~CategoryListView() = default;

void CategoryListView::setCategories(std::vector<Category> categories, int selected) {
  rows_->reset(std::move(categories), selected);
  list_->scrollToTop();
}

void CategoryListView::setSelected(int index) { rows_->select(index); }
int CategoryListView::selected() const { return rows_->selected; }
const std::vector<CategoryListView::Category>& CategoryListView::categories() const {
  return rows_->categories;
}
QAbstractListModel* CategoryListView::model() const { return rows_; }

QRect CategoryListView::tileRect(int index) const {
  const QRect row = list_->rowRect(index);
  return row.isEmpty() ? QRect() : tileIn(row);
}

void CategoryListView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }
