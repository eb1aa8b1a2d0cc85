#pragma once

#include <QWidget>

#include "widgets/display_item.h"

class CartProvider;
class Clock;
class ImageCache;
class MenuItemsModel;
class MyOrderProvider;
class QLabel;
class TileGridView;
class TranslationService;

// The menu's item area: the selected category's name as a title over a grid of three columns of
// item tiles: a TileGridView over a MenuItemsModel, whose delegate paints each tile from the
// model's data. The badges follow the cart through the model; the pictures load through the
// model for the tiles in sight. A tap on a tile's card emits tileTapped.
class ItemGridView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 3;
  static constexpr int kColumnGapPx = 10;

  // The tiles show the items of myOrder's catalogue; the badges follow cart, the pictures load
  // through images, the badges pop on clock.
  ItemGridView(const MyOrderProvider& myOrder, const TranslationService& language,
               CartProvider& cart, ImageCache& images, Clock& clock, QWidget* parent = nullptr);
  ~ItemGridView() override;

  void setTitle(const QString& title);
  QString title() const;
  // The tiles become the items of the catalogue's category; scrolls back to the top.
  void showCategory(int category, const QString& companyLogoUrl);
  MenuItemsModel* model() const { return model_; }
  // The tiles of the category: 0 .. tileCount() - 1.
  int tileCount() const;
  const DisplayItem& tile(int index) const;
  // The tile's count badge as drawn now (the quantity of the item in the cart).
  int badgeCount(int index) const;
  // The badge's size as drawn now: 1 shown, 0 gone, between while it pops (100 ms) in, out or to
  // a new number.
  double badgeScale(int index) const;

  TileGridView* grid() const { return grid_; }
  QLabel* titleLabel() const { return title_; }
  // The tile's rectangle in the grid's viewport.
  QRect tileRect(int index) const;
  // Pictures loaded or failed so far (for checks).
  int pictureLoads() const;

 Q_SIGNALS:
  void tileTapped(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();

  MenuItemsModel* model_;
  QLabel* title_;
  TileGridView* grid_;
};
