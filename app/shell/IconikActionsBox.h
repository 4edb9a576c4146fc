#pragma once

#include "app/shell/IconikBox.h"

class QPushButton;

namespace pelk {

class IconikModel;

// Open, copy or share a file chosen here, and continue an action that came in before the set-up was done.
class IconikActionsBox : public IconikBox {
    Q_OBJECT
  public:
    explicit IconikActionsBox(IconikModel& model, QWidget* parent = nullptr);

  private:
    void sync();

    IconikModel& model_;
    QPushButton* open_;
    QPushButton* copy_;
    QPushButton* share_;
    QPushButton* continue_;
};

}  // namespace pelk
