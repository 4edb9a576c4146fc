#pragma once

#include "app/shell/IconikBox.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace pelk {

class IconikModel;

// The NAS mapping: a disclosure over the sample asset and path, the recorded paths of the last check,
// the storages to choose from after an ambiguous check, and the button that verifies.
class IconikMappingBox : public IconikBox {
    Q_OBJECT
  public:
    explicit IconikMappingBox(IconikModel& model, QWidget* parent = nullptr);

    bool expanded() const;
    void setExpanded(bool expanded);

  private:
    void sync();
    void syncCandidates();

    IconikModel& model_;
    QToolButton* disclosure_;
    QWidget* body_;
    QLineEdit* asset_;
    QLineEdit* path_;
    QToolButton* diagnostics_;
    QLabel* details_;
    QWidget* candidates_;
    QVBoxLayout* candidateColumn_;
    QPushButton* verify_;
    QLabel* storage_;
};

}  // namespace pelk
