#include "widgets/item_grid_view.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "ui/app_theme.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/row_pictures.h"
#include "ui/scaled_layout.h"
#include "widgets/menu_items_model.h"
#include "widgets/tile_grid_view.h"
#include "widgets/tile_name_lines.h"

namespace {

// The tiles' width-to-height ratio: the screen's width over its height less the menu's
// fixed parts (485 design units); the screen is the navigator's area that the pages fill.
double tileAspect(const QWidget* widget) {
  const QWidget* screen = Navigator::of(widget);
  const QSize size = screen ? screen->size() : widget->window()->size();
  const double height = size.height() - DesignScale::pxF(485);
  return height > 0 && size.width() > 0 ? size.width() / height : 1080.0 / 1435.0;
}

// Paints an item tile from its row: picture, name, price row and count badge. The names' lines
// are broken once for the tiles' size and kept.
class ItemTileDelegate : public TileDelegate {
 public:
  using TileDelegate::TileDelegate;

 protected:
  void paintTile(QPainter& painter, const QRect& tile, const QModelIndex& index) const override {
    using Model = MenuItemsModel;
    const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    DisplayItem::paintTile(painter, tile, picture.isNull() ? nullptr : &picture,
                           index.data(Model::NameRole).toString(),
                           index.data(Model::PriceRowRole).toStringList(), names_);
    DisplayItem::paintBadge(painter, tile, index.data(Model::BadgeShownRole).toInt(),
                            index.data(Model::BadgeScaleRole).toDouble());
  }

 private:
  mutable TileNameCache names_;
};

}  // namespace

ItemGridView::ItemGridView(const MyOrderProvider& myOrder, const TranslationService& language,
                           CartProvider& cart, ImageCache& images, Clock& clock, QWidget* parent)
    : QWidget(parent),
      model_(new MenuItemsModel(myOrder, language, cart, images, clock, this)),
      title_(plainLabel(QString(), this)),
      grid_(new TileGridView(this)) {
  setObjectName(QStringLiteral("itemGridView"));
  title_->setObjectName(QStringLiteral("gridTitle"));
  grid_->setObjectName(QStringLiteral("itemGrid"));
  setLabelColor(title_, AppTheme::text);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* column = new ScaledColumn(this);
  column->addFixed(title_, 0, 45);
  column->addGap(20);
  column->addWidget(grid_, 1);
  grid_->setColumns(kColumns, kColumnGapPx);
  grid_->setTileDelegate(new ItemTileDelegate);
  grid_->setModel(model_);
  connect(grid_, &TileGridView::tileTapped, this, [this](int index, QPoint inTile) {
    const QRect tile(QPoint(0, 0), grid_->tileSize());
    // The card answers taps; the price row and the count badge over the card's corner do not.
    const int count = badgeCount(index);
    if (count > 0 && DisplayItem::badgeRect(tile, count).contains(inTile)) return;
    if (DisplayItem::cardRect(tile).contains(inTile)) Q_EMIT tileTapped(index);
  });
  connect(grid_, &ListView::rowsInSight, model_, [this](int first, int last) {
    model_->setPicturePlace(DisplayItem::pictureRect(QRect(QPoint(0, 0), grid_->tileSize())).size(),
                            devicePixelRatioF());
    model_->fetchPictures(first, last);
  });
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this] { relayout(); });
  relayout();
}

ItemGridView::~ItemGridView() = default;

void ItemGridView::setTitle(const QString& title) { title_->setText(title); }
QString ItemGridView::title() const { return title_->text(); }

void ItemGridView::showCategory(int category, const QString& companyLogoUrl) {
  model_->showCategory(category, companyLogoUrl);
  // Laid out now (the rows in sight only are asked for), so the new tiles are painted with the
  // rest of the switch instead of a turn of the event loop later, by the view's delayed layout.
  grid_->doItemsLayout();
  grid_->scrollToTop();
}

int ItemGridView::tileCount() const { return model_->rowCount(); }
const DisplayItem& ItemGridView::tile(int index) const { return model_->tile(index); }

int ItemGridView::badgeCount(int index) const {
  return model_->index(index).data(MenuItemsModel::BadgeCountRole).toInt();
}

double ItemGridView::badgeScale(int index) const {
  return model_->index(index).data(MenuItemsModel::BadgeScaleRole).toDouble();
}

QRect ItemGridView::tileRect(int index) const { return grid_->tileRect(index); }

int ItemGridView::pictureLoads() const { return model_->pictures().loadsDone(); }

void ItemGridView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  grid_->setTileAspect(tileAspect(this));
}

void ItemGridView::relayout() {
  title_->setFont(DesignScale::font(36, QFont::Bold));
  grid_->setTileAspect(tileAspect(this));
}
