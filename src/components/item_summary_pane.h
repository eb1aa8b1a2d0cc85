#pragma once

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <memory>
#include <vector>

class CartProvider;
class LabelButton;
class GlyphButton;
class ImageCache;
class MyOrderProvider;
class NetworkImage;
class QLabel;
class QVBoxLayout;
class TranslationService;
struct LeftmanuDataVariantGroups;
struct LeftmanuDatamanuItems;

// The band at the top of the option wizard (ItemDescView): the item's picture, name and
// description, the options chosen so far on the line being configured (variant, modifiers by
// group, combo items), and the line's quantity, subtotal and a remove button that asks first. It
// draws the cart's selected line at every cart change; without an order it shows the item alone
// with its controls disabled.
class ItemSummaryPane : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kHeight = 538;

  // The item's picture is found through myOrder and loaded through images.
  ItemSummaryPane(CartProvider& cart, TranslationService& translations,
                  const MyOrderProvider& myOrder, ImageCache& images,
                  std::shared_ptr<LeftmanuDatamanuItems> menuItem,
                  std::vector<std::shared_ptr<LeftmanuDataVariantGroups>> variantGroups,
                  QWidget* parent = nullptr);

  // The option texts shown now, top to bottom (variant line, modifier lines, combo texts).
  QStringList optionTexts() const;
  QString quantityText() const;
  QString totalText() const;
  GlyphButton* minus() const { return minus_; }
  GlyphButton* plus() const { return plus_; }
  LabelButton* remove() const { return remove_; }
  NetworkImage* picture() const { return picture_; }

  void retranslate();
  void relayout();

 Q_SIGNALS:
  // The line was taken out of the order after the customer confirmed.
  void lineRemoved();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  QCoro::Task<> _removeClick();

  CartProvider& cart_;
  TranslationService& translations_;
  std::shared_ptr<LeftmanuDatamanuItems> menuItem_;
  std::vector<std::shared_ptr<LeftmanuDataVariantGroups>> variantGroups_;
  QWidget* card_;
  NetworkImage* picture_ = nullptr;
  QLabel* name_;
  QLabel* description_ = nullptr;
  QWidget* options_;
  QVBoxLayout* optionsColumn_;
  GlyphButton* minus_;
  QLabel* quantity_;
  GlyphButton* plus_;
  QLabel* total_;
  LabelButton* remove_;
  bool removing_ = false;
};
