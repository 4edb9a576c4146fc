#pragma once

#include "app/shell/CardFrame.h"

class QLabel;
class QPushButton;

namespace pelk {

class BusyIndicator;
class IconikModel;
class SymbolView;

// The iconik model's one status line: progress or a symbol, the text, and "Cancel" while the running
// operation allows it; tinted orange for a failure, teal otherwise.
class IconikStatusLine : public CardFrame {
    Q_OBJECT
  public:
    explicit IconikStatusLine(IconikModel& model, QWidget* parent = nullptr);

  private:
    void sync();

    IconikModel& model_;
    BusyIndicator* busy_;
    SymbolView* symbol_;
    QLabel* status_;
    QPushButton* cancel_;
};

}  // namespace pelk
