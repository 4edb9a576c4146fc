#pragma once

#include "app/shell/ContentTheme.h"

#include <QWidget>

class QPushButton;

namespace pelk {

class AppModel;
class ElidedLabel;
class SymbolView;

// The last copied item: a tick, its name, "Copy again" and "Reveal".
class LastCopyRow : public QWidget {
    Q_OBJECT
  public:
    explicit LastCopyRow(AppModel& model, QWidget* parent = nullptr);

    void setTheme(const ContentTheme& theme);
    ElidedLabel* name() const { return name_; }

  private:
    void sync();

    AppModel& model_;
    SymbolView* tick_;
    ElidedLabel* name_;
    QPushButton* copyAgain_;
    QPushButton* reveal_;
};

}  // namespace pelk
