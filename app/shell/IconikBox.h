#pragma once

#include "app/shell/CardFrame.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace pelk {

// A white box of the iconik page, with its column of rows; also the small text pieces the boxes share.
class IconikBox : public CardFrame {
    Q_OBJECT
  public:
    explicit IconikBox(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }

    // A wrapping label of plain text at `pixelSize` in the secondary colour.
    static QLabel* note(const QString& text, int pixelSize, QWidget* parent);
    // A bold small heading ("OPEN. COPY. SHARE.").
    static QLabel* heading(const QString& text, QWidget* parent);
    // One line of text the user can select and copy, as wide as it is given; a long text scrolls
    // inside it instead of growing the page.
    static QLineEdit* selectableLine(QWidget* parent);
    static void setLine(QLineEdit* line, const QString& text);

  private:
    QVBoxLayout* column_;
};

}  // namespace pelk
