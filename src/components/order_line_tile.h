#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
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

  bool operator==(const OrderLineTexts&) const = default;
};

// The item's picture is looked up in the order's images, the company logo in settings; names
// are those of the language of `language`.
OrderLineTexts orderLineTexts(const MyOrderProvider& myOrder, const KioskSettings& settings,
                              const TranslationService& language, const OrderDetailsList& line);

// Paints the order review's line tiles (190 design units high, 20 below the one before) from
// the rows of an OrderLinesModel (index.data()); a press and release on the same control of a
// row is a tap on it (controlTapped), the second press of a double click as well as the first.
class OrderLineDelegate : public RowDelegate {
  Q_OBJECT
 public:
  static constexpr double kTileUnits = 190;
  static constexpr double kGapUnits = 20;
  static constexpr double kImageUnits = 155;
  enum class Control { Minus, Plus, Edit, Notes, Delete };
  Q_ENUM(Control)

  explicit OrderLineDelegate(QObject* parent = nullptr);

  // A control's place in a row's rectangle.
  static QRect controlRect(const QRect& row, Control control);
  static std::optional<Control> controlAt(const QRect& row, const QPoint& point);

  void setEditLabel(const QString& label) { editLabel_ = label; }

  // The place a line's picture is drawn in, in logical pixels at the current design scale.
  static QSize picturePlace();

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 Q_SIGNALS:
  void controlTapped(int row, OrderLineDelegate::Control control);

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  QString editLabel_;
  // The row and control a press began on.
  int pressedRow_ = -1;
  std::optional<Control> pressedControl_;
};
