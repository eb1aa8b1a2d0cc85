#include "widgets/item_grid_view.h"

#include <QLabel>
#include <QPainter>
#include <QUrl>

#include "model/left_menu_catalogue.h"
#include "model/order_entity.h"
#include "services/cart_provider.h"
#include "services/detached_task.h"
#include "services/image_cache.h"
#include "ui/app_theme.h"
#include "ui/clock_animation.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"

namespace {

QUrl imageAddress(QString text) {
  text.replace('\\', '/');
  return QUrl(text, QUrl::StrictMode);
}

// The tiles' width-to-height ratio: the screen's width over its height less the menu's
// fixed parts (485 design units); the screen is the navigator's area that the pages fill.
double tileAspect(const QWidget* widget) {
  const QWidget* screen = Navigator::of(widget);
  const QSize size = screen ? screen->size() : widget->window()->size();
  const double height = size.height() - DesignScale::pxF(485);
  return height > 0 && size.width() > 0 ? size.width() / height : 1080.0 / 1435.0;
}

}  // namespace

ItemGridView::ItemGridView(CartProvider& cart, ImageCache& images, Clock& clock, QWidget* parent)
    : QWidget(parent),
      cart_(cart),
      images_(images),
      title_(plainLabel(QString(), this)),
      grid_(new GridView(this)),
      pop_(new ClockAnimation(clock, 100, this)),
      pictures_(kPictureCacheKiB),
      faces_(kPictureCacheKiB) {
  setObjectName(QStringLiteral("itemGridView"));
  title_->setObjectName(QStringLiteral("gridTitle"));
  grid_->setObjectName(QStringLiteral("itemGrid"));
  setLabelColor(title_, AppTheme::text);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* column = new ScaledColumn(this);
  column->addFixed(title_, 0, 45);
  column->addGap(20);
  column->addWidget(grid_, 1);
  grid_->setColumns(kColumns);
  grid_->setGaps(kColumnGapPx, 0);
  grid_->setCells(this);
  connect(grid_, &GridView::cellTapped, this, [this](int index, QPoint inCell) {
    const QRect cell(QPoint(0, 0), grid_->cellSize());
    // The card answers taps; the price row and the count badge over the card's corner do not.
    const int count = badgeCount(index);
    if (count > 0 && DisplayItem::badgeRect(cell, count).contains(inCell)) return;
    if (DisplayItem::cardRect(cell).contains(inCell)) Q_EMIT tileTapped(index);
  });
  connect(pop_, &ClockAnimation::tick, grid_, [this] { grid_->updateCells(); });
  connect(pop_, &ClockAnimation::finished, this, [this] {
    popping_.clear();
    poppedFrom_.clear();
    grid_->updateCells();
  });
  connect(&cart_, &CartProvider::changed, this, &ItemGridView::onCartChanged);
  connect(&DesignScale::notifier(), &DesignScaleNotifier::changed, this, [this] { relayout(); });
  recount();
  relayout();
}

ItemGridView::~ItemGridView() { grid_->setCells(nullptr); }

void ItemGridView::setTitle(const QString& title) { title_->setText(title); }
QString ItemGridView::title() const { return title_->text(); }

void ItemGridView::setTiles(std::vector<DisplayItem> tiles) {
  tiles_ = std::move(tiles);
  faces_.clear();
  failed_.clear();
  popping_.clear();
  poppedFrom_.clear();
  grid_->reset();
}

int ItemGridView::badgeCount(int index) const {
  if (index < 0 || index >= count() || !tiles_[index].item || !tiles_[index].item->id) return 0;
  return counts_.value(*tiles_[index].item->id, 0);
}

double ItemGridView::badgeScale(int index) const {
  if (index < 0 || index >= count() || !tiles_[index].item || !tiles_[index].item->id) return 0;
  const auto [shown, scale] = badgeOf(*tiles_[index].item->id);
  return shown > 0 ? scale : 0;
}

std::pair<int, double> ItemGridView::badgeOf(qint64 id) const {
  if (!popping_.contains(id)) return {counts_.value(id, 0), 1.0};
  const double t = pop_->value();
  if (poppedFrom_.contains(id)) return {poppedFrom_.value(id), 1 - t};
  return {counts_.value(id, 0), t};
}

void ItemGridView::recount() {
  counts_.clear();
  const CartProvider& cart = cart_;
  if (!cart.order()) return;  // the order was dropped: no badges
  for (const auto& line : cart.cartLines())
    if (line && line->menuItemID) counts_[*line->menuItemID] += int(line->qty.value_or(0));
}

void ItemGridView::onCartChanged() {
  const QHash<qint64, int> before = counts_;
  recount();
  // The badges whose number changed pop; a vanishing one shrinks with its last number.
  bool changed = false;
  for (auto it = counts_.begin(); it != counts_.end(); ++it)
    if (before.value(it.key(), 0) != it.value()) popping_.insert(it.key()), changed = true;
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!counts_.contains(it.key()) || counts_.value(it.key()) == 0)
      popping_.insert(it.key()), poppedFrom_.insert(it.key(), it.value()), changed = true;
  if (changed) {
    pop_->jumpTo(0);
    pop_->forward();
  }
  grid_->updateCells();
}

void ItemGridView::paintCell(QPainter& painter, int index, const QRect& cell) const {
  const DisplayItem& tile = tiles_[index];
  const qint64 id = tile.item && tile.item->id ? *tile.item->id : -1;
  const auto [shown, scale] = badgeOf(id);
  // The tile without its badge is kept as a pixmap: a cart change repaints only the badges.
  const QPixmap* picture = pictureFor(tile);
  const QString key = QString::number(index) + (picture ? QLatin1Char('p') : QLatin1Char('-'));
  QPixmap* face = faces_.object(key);
  if (!face || face->deviceIndependentSize().toSize() != cell.size()) {
    const qreal ratio = devicePixelRatioF();
    QPixmap drawn(cell.size() * ratio);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter into(&drawn);
    tile.paint(into, QRect(QPoint(0, 0), cell.size()), picture, 0, 0);
    into.end();
    const int kib = int(std::max<qint64>(1, qint64(drawn.width()) * drawn.height() * 4 / 1024));
    faces_.insert(key, new QPixmap(std::move(drawn)), std::min(kib, kPictureCacheKiB));
    face = faces_.object(key);
  }
  if (face) painter.drawPixmap(cell.topLeft(), *face);
  DisplayItem::paintBadge(painter, cell, shown, scale);
}

QString ItemGridView::pictureKey(const QString& url) const {
  const QSize box = DisplayItem::pictureRect(QRect(QPoint(0, 0), grid_->cellSize())).size();
  return url + QLatin1Char('@') + QString::number(box.width()) + QLatin1Char('x') +
         QString::number(box.height());
}

const QPixmap* ItemGridView::pictureFor(const DisplayItem& tile) const {
  if (tile.imageUrl.isEmpty() || failed_.contains(tile.imageUrl)) return nullptr;
  if (QPixmap* cached = pictures_.object(pictureKey(tile.imageUrl))) return cached;
  if (!requested_.contains(tile.imageUrl)) {
    requested_.insert(tile.imageUrl);
    // Started after the paint: a load may read and decode a cached file at once.
    QPointer<ItemGridView> self(const_cast<ItemGridView*>(this));
    const QString url = tile.imageUrl;
    QMetaObject::invokeMethod(
        self.data(),
        [self, url] {
          if (self) runDetached(self.data(), "tile picture", loadPicture(self, url));
        },
        Qt::QueuedConnection);
  }
  return nullptr;  // nothing is drawn while it loads
}

QCoro::Task<> ItemGridView::loadPicture(QPointer<ItemGridView> self, QString url) {
  // Decoded at the size of the tile's picture.
  const QSize shown =
      DisplayItem::pictureRect(QRect(QPoint(0, 0), self->grid_->cellSize())).size() *
      self->devicePixelRatioF();
  const QImage image = co_await self->images_.load(imageAddress(url), shown);
  if (!self) co_return;  // the grid has gone: nothing to draw into
  ++self->loadsDone_;
  self->requested_.remove(url);
  if (image.isNull()) {
    self->failed_.insert(url);  // cannot be had: its tiles stay without a picture
  } else {
    const QSize box = DisplayItem::pictureRect(QRect(QPoint(0, 0), self->grid_->cellSize())).size();
    const qreal ratio = self->devicePixelRatioF();
    QPixmap scaled = QPixmap::fromImage(
        image.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    scaled.setDevicePixelRatio(ratio);
    const int kib = int(std::max<qint64>(1, qint64(scaled.width()) * scaled.height() * 4 / 1024));
    self->pictures_.insert(self->pictureKey(url), new QPixmap(std::move(scaled)),
                           std::min(kib, kPictureCacheKiB));
  }
  self->grid_->updateCells();
}

void ItemGridView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  grid_->setCellAspect(tileAspect(this));
}

void ItemGridView::relayout() {
  title_->setFont(DesignScale::font(36, QFont::Bold));
  grid_->setCellAspect(tileAspect(this));
}
