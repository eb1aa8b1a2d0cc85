#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "widgets/grid_view.h"

// The menu's category column: one rounded tile per category, its icon over its name; the
// selected tile in the dark primary colour with white, the others light with dark primary.
// Only the tiles in sight are painted. A tap calls the callback with the tile's index.
class CategoryListView : public QWidget, private GridCells {
  Q_OBJECT
 public:
  struct Category {
    QString name;
    uint icon = 0;  // a code point of the icon font
  };

  explicit CategoryListView(QWidget* parent = nullptr);
  ~CategoryListView() override;

  void setCategories(std::vector<Category> categories, int selected);
  void setSelected(int index);
  void setOnChanged(std::function<void(int)> onChanged) { onChanged_ = std::move(onChanged); }
  int selected() const { return selected_; }
  const std::vector<Category>& categories() const { return categories_; }
  GridView* grid() const { return grid_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int count() const override { return int(categories_.size()); }
  void paintCell(QPainter& painter, int index, const QRect& cell) const override;
  void relayout();
  const QPixmap& iconPixmap(uint code, bool selected) const;

  GridView* grid_;
  std::vector<Category> categories_;
  int selected_ = 0;
  std::function<void(int)> onChanged_;
  mutable QHash<quint64, QPixmap> icons_;
};
