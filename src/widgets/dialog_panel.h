#pragma once

#include <QSizeF>
#include <QWidget>

class TranslationService;

// The white box of a customer dialog, with rounded corners, at a size in design units (a height
// of 0 follows the content). Like a page, it calls retranslate() on every language change and
// relayout() on every change of the design scale; a subclass calls refresh() once at the end of
// its constructor for the first texts and fonts.
class DialogPanel : public QWidget {
  Q_OBJECT
 public:
  // retranslate() follows the language of translations.
  DialogPanel(TranslationService& translations, QSizeF sizeUnits, double radiusUnits = 20,
              QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  virtual void retranslate() {}
  virtual void relayout() {}
  void refresh();
  void paintEvent(QPaintEvent* event) override;

 private:
  QSizeF sizeUnits_;
  double radiusUnits_;
};
