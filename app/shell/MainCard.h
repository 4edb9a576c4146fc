#pragma once

#include "app/shell/CardFrame.h"
#include "app/shell/ContentTheme.h"

class QLabel;
class QPushButton;

namespace pelk {

class AppModel;
class LastCopyRow;
class PelkPrimaryButtonStyle;
class SymbolView;

// The main call to action: choose an item and copy its link, or open the link on the clipboard; below
// it the last copied item once there is one.
class MainCard : public CardFrame {
    Q_OBJECT
  public:
    explicit MainCard(AppModel& model, QWidget* parent = nullptr);

    void setTheme(const ContentTheme& theme);
    LastCopyRow* lastCopy() const { return lastCopy_; }

  private:
    void sync();

    AppModel& model_;
    CardFrame* captionBar_;
    QLabel* caption_;
    QPushButton* choose_;
    PelkPrimaryButtonStyle* chooseStyle_ = nullptr;
    QPushButton* openClipboard_;
    QWidget* copiedBlock_;
    CardFrame* divider_;
    LastCopyRow* lastCopy_;
};

}  // namespace pelk
