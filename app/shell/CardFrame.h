#pragma once

#include <QColor>
#include <QWidget>

namespace pelk {

// A rounded rectangle behind a group of controls; its layout's margins are the card's inner margin.
class CardFrame : public QWidget {
    Q_OBJECT
  public:
    explicit CardFrame(QWidget* parent = nullptr, double radius = 12);

    void setFill(const QColor& fill);
    const QColor& fill() const { return fill_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double radius_;
    QColor fill_;
};

}  // namespace pelk
