#pragma once

#include <QComboBox>
#include <QString>
#include <vector>

// A drop-down of the settings pages: a box with a thin border in the theme's primary colour,
// rounded corners, the shown entry's label centred and an expand icon at the right. Each entry
// has a value and a label; the box shows the entry whose value equals the shown value, and no
// choice while none does. Picking an entry (also the one shown) emits chosen(value); the box
// itself does not change what it shows: its owner decides and calls setShownValue.
class DropDown : public QComboBox {
  Q_OBJECT
 public:
  struct Entry {
    QString value;
    QString label;
  };

  explicit DropDown(QWidget* parent = nullptr);

  void setEntries(const std::vector<Entry>& entries);
  std::vector<Entry> entries() const;
  void setShownValue(const QString& value);
  QString shownValue() const { return shownValue_; }
  // The label shown, empty when no entry is chosen.
  QString shownLabel() const;
  // Picks entry i as a tap in the open list does.
  void choose(int index);
  // Font and icon sizes for the current design scale.
  void relayout(double textUnits = 20);

 Q_SIGNALS:
  void chosen(const QString& value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void showValue();

  QString shownValue_;
};
