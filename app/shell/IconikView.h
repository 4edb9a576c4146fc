#pragma once

#include <QScrollArea>

namespace pelk {

class IconikMappingBox;
class IconikModel;

// The iconik window's page, bound to the iconik model: the account, the NAS mapping, the actions, the
// asset of the current action and the status line. Always light. Showing it reloads the sign-in.
class IconikView : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr int pageWidth = 690;
    static constexpr int padding = 20;

    // The version and build number default to the build's own.
    explicit IconikView(IconikModel& model, QWidget* parent = nullptr);
    IconikView(IconikModel& model, const char* version, const char* buildNumber, QWidget* parent = nullptr);

    // Whether the mapping section is expanded; it starts so.
    bool showMapping() const;
    void setShowMapping(bool show);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    IconikModel& model_;
    IconikMappingBox* mapping_;
};

}  // namespace pelk
