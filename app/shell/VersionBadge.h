#pragma once

#include "app/shell/ContentTheme.h"

#include <QLabel>

namespace pelk {

// The version and build number in a teal capsule.
class VersionBadge : public QLabel {
    Q_OBJECT
  public:
    VersionBadge(const char* version, const char* buildNumber, QWidget* parent = nullptr);

    // "version · build"; "Development" without a version, "?" without a build number.
    static QString text(const char* version, const char* buildNumber);

    void setTheme(const ContentTheme& theme);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ContentTheme theme_ = ContentTheme::make(false);
};

}  // namespace pelk
