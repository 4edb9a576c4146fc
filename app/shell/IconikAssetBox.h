#pragma once

#include "app/shell/IconikBox.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelk {

class IconikModel;

// The file the current action is about: its name, its asset page, the external share's options and the
// link last copied. Shown only while an asset is found.
class IconikAssetBox : public IconikBox {
    Q_OBJECT
  public:
    // The expiry choices, in days.
    static constexpr int expiryChoices[] = {1, 3, 7, 14, 30};

    explicit IconikAssetBox(IconikModel& model, QWidget* parent = nullptr);

  private:
    void sync();

    IconikModel& model_;
    QLineEdit* name_;
    QPushButton* view_;
    QWidget* share_;
    QComboBox* days_;
    QCheckBox* original_;
    QCheckBox* proxy_;
    QLineEdit* password_;
    QPushButton* create_;
    QWidget* copied_;
    QLineEdit* url_;
    QPushButton* copyAgain_;
};

}  // namespace pelk
