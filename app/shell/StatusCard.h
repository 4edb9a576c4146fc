#pragma once

#include "app/shell/CardFrame.h"
#include "app/shell/ContentTheme.h"

class QLabel;
class QPushButton;

namespace pelk {

class AppModel;
class BusyIndicator;
class SymbolView;

// The status line: a progress indicator or a symbol, the selectable status text, and "Cancel" while
// something runs. Orange when the status is an error, teal otherwise.
class StatusCard : public CardFrame {
    Q_OBJECT
  public:
    static constexpr int statusLines = 3;

    explicit StatusCard(AppModel& model, QWidget* parent = nullptr);

    void setTheme(const ContentTheme& theme);

  private:
    void sync();

    AppModel& model_;
    ContentTheme theme_ = ContentTheme::make(false);
    BusyIndicator* busy_;
    SymbolView* symbol_;
    QLabel* status_;
    QPushButton* cancel_;
};

}  // namespace pelk
