#pragma once

#include <QBoxLayout>
#include <QGridLayout>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "ui/design_scale.h"

// The design-unit values of one layout (margins, gaps, spacers, fixed sizes), applied at the
// scale of the area in use when it is made (DesignScale::Area), when they are set and again
// whenever that factor changes. It lives as a child of its layout, so a page finds all of its
// own with findChildren<DesignUnits*>().
class DesignUnits : public QObject {
  Q_OBJECT
 public:
  explicit DesignUnits(QLayout* layout);

  // Applies now and on every later rescale.
  void add(std::function<void()> apply);
  // The layout's margins and the gap between its items.
  void setMargins(double left, double top, double right, double bottom);
  void setSpacing(double units);
  // A widget's fixed width and height in design units; a length of 0 or less is left free.
  void fixSize(QWidget* widget, double widthUnits, double heightUnits);
  // Re-applies every value when the factor differs from the one last applied.
  void rescale();

 private:
  QLayout* layout_;
  std::vector<std::function<void()>> appliers_;
  DesignScale::Area area_;
  double applied_;
};

// A box layout whose margins, gaps and fixed sizes are given in design units of the 1080 x 1920
// design. ScaledColumn stacks top to bottom, ScaledRow left to right.
class ScaledBoxLayout : public QBoxLayout {
  Q_OBJECT
 public:
  ScaledBoxLayout(Direction direction, QWidget* parent);

  void setMargins(double left, double top, double right, double bottom);
  void setMargins(double all) { setMargins(all, all, all, all); }
  // The gap between neighbouring items.
  void setGap(double units);
  // One fixed gap here.
  void addGap(double units);
  // A widget at a fixed size in design units (a length of 0 or less is left free).
  void addFixed(QWidget* widget, double widthUnits, double heightUnits,
                Qt::Alignment alignment = {});

  DesignUnits* units() const { return units_; }

 private:
  DesignUnits* units_;
};

class ScaledColumn : public ScaledBoxLayout {
  Q_OBJECT
 public:
  explicit ScaledColumn(QWidget* parent = nullptr)
      : ScaledBoxLayout(QBoxLayout::TopToBottom, parent) {}
};

class ScaledRow : public ScaledBoxLayout {
  Q_OBJECT
 public:
  explicit ScaledRow(QWidget* parent = nullptr)
      : ScaledBoxLayout(QBoxLayout::LeftToRight, parent) {}
};

// A grid in design units. Items may share cells: a later item lies over an earlier one, which
// places overlays (a logo over a carousel, an icon in a corner) without hand geometry.
class ScaledGrid : public QGridLayout {
  Q_OBJECT
 public:
  explicit ScaledGrid(QWidget* parent = nullptr);

  void setMargins(double left, double top, double right, double bottom);
  void setGap(double units);
  // The least width of a column.
  void setColumnWidth(int column, double units);
  void addFixed(QWidget* widget, int row, int column, double widthUnits, double heightUnits,
                Qt::Alignment alignment = {});

 private:
  DesignUnits* units_;
};
