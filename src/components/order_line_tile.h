#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "widgets/list_view.h"

class KioskSettings;
class MyOrderProvider;
class TranslationService;
struct OrderDetailsList;

// What one tile of the order review shows of a line.
struct OrderLineTexts {
  QString name;                  // item name, " (variant)" with a variant
  QStringList promotions;        // "Promo: <name>" per promotion
  QString modifiers;             // short list without parentheses; empty without modifiers
  QStringList combos;            // "<name>* <qty>" per combo line
  QString comment;               // the line's note
  QString price;                 // "$" + subtotal
  QStringList promotionAmounts;  // shown under the price when the first promotion has an amount
  QString imageUrl;              // the item's picture, or the stored company logo
};

// The item's picture is looked up in the order's images, the company logo in settings; names
// are those of the language of `language`.
OrderLineTexts orderLineTexts(const MyOrderProvider& myOrder, const KioskSettings& settings,
                              const TranslationService& language, const OrderDetailsList& line);

// Paints the order review's line tiles (190 design units high, 20 below the one before) from
// the lines the page hands it; the page hit-tests taps with controlAt.
class OrderLineDelegate : public RowDelegate {
  Q_OBJECT
 public:
  static constexpr double kTileUnits = 190;
  static constexpr double kGapUnits = 20;
  enum class Control { Minus, Plus, Edit, Notes, Delete };

  OrderLineDelegate(const MyOrderProvider& myOrder, const KioskSettings& settings,
                    const TranslationService& language,
                    std::function<std::shared_ptr<OrderDetailsList>(int row)> lineAt,
                    std::function<QImage(const QString& url)> imageFor, QObject* parent = nullptr);

  // A control's place in a row's rectangle.
  static QRect controlRect(const QRect& row, Control control);
  static std::optional<Control> controlAt(const QRect& row, const QPoint& point);

  void setEditLabel(const QString& label) { editLabel_ = label; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const MyOrderProvider& myOrder_;
  const KioskSettings& settings_;
  const TranslationService& language_;
  std::function<std::shared_ptr<OrderDetailsList>(int)> lineAt_;
  std::function<QImage(const QString&)> imageFor_;
  QString editLabel_;
};
