/*
 * Declares a themed card whose rows are built by addRow and whose buttons and login box follow the
 * model through sync.
 */
#pragma once

#include "app/shell/CardFrame.h"
#include "app/shell/ContentTheme.h"

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pelk {

class AppModel;
class SymbolView;

// The one-time set-up: the file-manager menu, the NAS connection and open at login.
class SetUpCard : public CardFrame {
    Q_OBJECT
  public:
    explicit SetUpCard(AppModel& model, QWidget* parent = nullptr);

    void setTheme(const ContentTheme& theme);

  private:
    void sync();
    QLabel* addRow(SymbolView* icon, QWidget* title, const QString& explanation,
                   const std::vector<QWidget*>& controls);

    AppModel& model_;
    QLabel* heading_;
    std::vector<SymbolView*> icons_;
    // Every row's explanation label, recoloured together by setTheme.
    std::vector<QLabel*> explanations_;
    QPushButton* test_;
    QPushButton* connect_;
    QCheckBox* openAtLogin_;
    // The login row's explanation, whose text sync switches when login needs approval.
    QLabel* loginExplanation_;
};

}  // namespace pelk
