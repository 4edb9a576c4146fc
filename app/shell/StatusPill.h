#pragma once

#include "app/shell/ContentTheme.h"

#include <QWidget>

class QLabel;

namespace pelk {

// A labelled dot: teal when the state is good, orange when not, with a title and a detail line.
class StatusPill : public QWidget {
    Q_OBJECT
  public:
    explicit StatusPill(const QString& title, QWidget* parent = nullptr);

    void setState(const QString& detail, bool good);
    void setTheme(const ContentTheme& theme);

    QString title() const;
    QString detail() const;
    bool isGood() const { return good_; }
    QColor dotColour() const { return good_ ? theme_.teal : theme_.orange; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int dotSize = 7;

    QLabel* title_;
    QLabel* detail_;
    bool good_ = false;
    ContentTheme theme_ = ContentTheme::make(false);
};

}  // namespace pelk
