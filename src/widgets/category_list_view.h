#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class ListView;
class QAbstractListModel;

// The menu's category column: one rounded tile per category, its icon over its name; the
// selected tile in the dark primary colour with white, the others light with dark primary.
// A ListView over the categories as rows, painted from their data; only the tiles in sight are
// painted. A tap calls the callback with the tile's index.
class CategoryListView : public QWidget {
  Q_OBJECT
 public:
  struct Category {
    QString name;
    uint icon = 0;  // a code point of the icon font
  };
  enum Role { IconRole = Qt::UserRole + 1, SelectedRole };  // name: Qt::DisplayRole

  explicit CategoryListView(QWidget* parent = nullptr);
  ~CategoryListView() override;

  void setCategories(std::vector<Category> categories, int selected);
  void setSelected(int index);
  void setOnChanged(std::function<void(int)> onChanged) { onChanged_ = std::move(onChanged); }
  int selected() const;
  const std::vector<Category>& categories() const;
  ListView* list() const { return list_; }
  QAbstractListModel* model() const;
  // A category's tile in the list's viewport.
  QRect tileRect(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class Rows;
  Rows* rows_;
  ListView* list_;
  std::function<void(int)> onChanged_;
};
