#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <vector>

// A drop-down of the settings pages: a box with a thin border in the theme's primary colour,
// rounded corners, the shown entry's label centred and an expand icon at the right. Each entry
// has a value and a label; the box shows the entry whose value equals the shown value, and no
// choice while none does. Picking an entry (also the one shown) emits chosen(value); the box
// itself does not change what it shows: its owner decides and calls setShownValue.
//
// A status text ("searching...", "nothing found") stands in the open list below the entries as
// a row that cannot be picked, and in the box while it shows no choice. A box that keeps the
// value itself when no entry has it (showsUnlistedValue) shows that value's text instead.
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
  // The label shown, empty when no entry is chosen.
  QString shownLabel() const;
  // The value's own text stands in the box while no entry has it (addresses before a scan
  // found them).
  void setShowsUnlistedValue(bool on);
  // The row that cannot be picked; an empty text removes it.
  void setStatusText(const QString& text);
  QString statusText() const { return statusText_; }
  // The hosts a LAN scan found as entries (value and label the address), with "searching..."
  // below them while the scan runs and "nothing found" when it ended with none.
  void showFoundHosts(const QStringList& hosts, bool searching);
  // What the box shows: the chosen entry's label, else the unlisted value, else the status.
  QString boxText() const;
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
  void placeStatusRow();

  QString shownValue_;
  QString statusText_;
  bool showsUnlistedValue_ = false;
  int entryCount_ = 0;
};
