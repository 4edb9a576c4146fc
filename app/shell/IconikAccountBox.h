#pragma once

#include "app/shell/IconikBox.h"

class QLabel;
class QPushButton;

namespace pelk {

class IconikModel;
class SymbolView;

// Whether the iconik account is connected, with the button that signs in or out.
class IconikAccountBox : public IconikBox {
    Q_OBJECT
  public:
    explicit IconikAccountBox(IconikModel& model, QWidget* parent = nullptr);

  private:
    void sync();

    IconikModel& model_;
    SymbolView* symbol_;
    QLabel* label_;
    QPushButton* button_;
};

}  // namespace pelk
