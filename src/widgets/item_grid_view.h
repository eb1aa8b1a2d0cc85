#pragma once

#include <qcoro/qcorotask.h>

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "widgets/display_item.h"
#include "widgets/grid_view.h"

class CartProvider;
class Clock;
class ClockAnimation;
class ImageCache;
class QLabel;

// The menu's item area: the selected category's name as a title over a grid of three columns of
// item tiles. Only the tiles in sight are painted; their pictures are loaded as they come into
// view, through the image cache, and kept scaled for the tiles in a bounded cache. The badges
// follow the cart: every cart change repaints the tiles in sight. A tap on a tile's card emits
// tileTapped.
class ItemGridView : public QWidget, private GridCells {
  Q_OBJECT
 public:
  static constexpr int kColumns = 3;
  static constexpr int kColumnGapPx = 10;
  // Scaled tile pictures kept, in KiB of pixels.
  static constexpr int kPictureCacheKiB = 32 * 1024;

  // The badges follow cart, the pictures load through images, the badges pop on clock.
  ItemGridView(CartProvider& cart, ImageCache& images, Clock& clock, QWidget* parent = nullptr);
  ~ItemGridView() override;

  void setTitle(const QString& title);
  QString title() const;
  // The tiles shown, in order; scrolls back to the top.
  void setTiles(std::vector<DisplayItem> tiles);
  const std::vector<DisplayItem>& tiles() const { return tiles_; }
  // The tile's count badge as drawn now (the quantity of the item in the cart).
  int badgeCount(int index) const;
  // The badge's size as drawn now: 1 shown, 0 gone, between while it pops (100 ms) in, out or to
  // a new number.
  double badgeScale(int index) const;

  GridView* grid() const { return grid_; }
  QLabel* titleLabel() const { return title_; }
  // The tile's rectangle in the grid's viewport.
  QRect tileRect(int index) const { return grid_->cellRect(index); }
  // Pictures loaded or failed so far (for checks).
  int pictureLoads() const { return loadsDone_; }

 Q_SIGNALS:
  void tileTapped(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int count() const override { return int(tiles_.size()); }
  void paintCell(QPainter& painter, int index, const QRect& cell) const override;
  void onCartChanged();
  void recount();
  const QPixmap* pictureFor(const DisplayItem& tile) const;
  QString pictureKey(const QString& url) const;
  static QCoro::Task<> loadPicture(QPointer<ItemGridView> self, QString url);
  void relayout();

  CartProvider& cart_;
  ImageCache& images_;
  QLabel* title_;
  GridView* grid_;
  std::vector<DisplayItem> tiles_;
  QHash<qint64, int> counts_;      // item id -> quantity in the cart
  QSet<qint64> popping_;           // badges in their pop animation
  QHash<qint64, int> poppedFrom_;  // the count a vanishing badge showed
  ClockAnimation* pop_;
  // The number and the size the badge of the item shows now.
  std::pair<int, double> badgeOf(qint64 id) const;
  mutable QCache<QString, QPixmap> pictures_;  // url + size -> scaled picture
  mutable QCache<QString, QPixmap> faces_;     // tile index + picture shown -> painted tile
  mutable QSet<QString> requested_;            // urls being loaded
  QSet<QString> failed_;                       // urls of the current tiles that cannot be had
  int loadsDone_ = 0;
};
