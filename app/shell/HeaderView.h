#pragma once

#include "app/shell/ContentTheme.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace pelk {

class AppModel;
class VersionBadge;

// The icon, the title over the tagline, the iconik button and the version badge.
class HeaderView : public QWidget {
    Q_OBJECT
  public:
    HeaderView(AppModel& model, const char* version, const char* buildNumber, QWidget* parent = nullptr);

    void setTheme(const ContentTheme& theme);
    VersionBadge* badge() const { return badge_; }
    // The primary menu behind the button at the row's end, as GNOME apps have it.
    void setPrimaryMenu(QMenu* menu);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* icon_;
    bool dark_ = false;
    QLabel* tagline_;
    QPushButton* iconik_;
    VersionBadge* badge_;
    QToolButton* menuButton_;
    QPointer<QMenu> primaryMenu_;
};

}  // namespace pelk
