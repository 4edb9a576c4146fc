#pragma once

#include "app/shell/ContentTheme.h"

#include <QWidget>

class QLabel;

namespace pelk {

// Two lines of small print on each side.
class FooterView : public QWidget {
    Q_OBJECT
  public:
    explicit FooterView(QWidget* parent = nullptr);

    void setTheme(const ContentTheme& theme);

  private:
    QLabel* left_;
    QLabel* right_;
};

}  // namespace pelk
