#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <string>
#include <vector>

// A pad the customer signs on with a finger: strokes in one pen on a light grey face. The
// drawing exports as a PNG with a transparent background (the face is not part of it).
class SignaturePad : public QWidget {
  Q_OBJECT
 public:
  explicit SignaturePad(QWidget* parent = nullptr, QColor pen = QColor(5, 101, 132),
                        double penWidth = 6);

  bool isEmpty() const { return strokes_.empty(); }
  void clear();

  // The drawing at the pad's size: transparent but for the strokes.
  QImage toImage() const;
  QByteArray toPng() const;
  // The PNG's bytes in Base64 (standard alphabet, with padding).
  std::string toPngBase64() const;

 Q_SIGNALS:
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void drawStrokes(QPainter& painter) const;

  QColor pen_;
  double penWidth_;
  std::vector<QPainterPath> strokes_;
  bool drawing_ = false;
};
