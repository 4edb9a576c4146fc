#pragma once

#include "app/shell/ContentTheme.h"

#include <QPointer>
#include <QWidget>

class QMenu;

namespace pelk {

class AppModel;
class DesktopAppearance;
class FooterView;
class HeaderView;
class MainCard;
class SetUpCard;
class StatusCard;
class StatusPill;

// The main window's content, bound to the application model: every control shows the model's state
// and calls one of its operations. Showing the view refreshes the model.
class ContentView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int columnWidth = 660;
    // Tighter than a roomy page so that the whole window fits a 1366×768 screen under GNOME's top bar.
    static constexpr int margin = 16;
    static constexpr int blockSpacing = 10;

    // The version and build number default to the build's own.
    explicit ContentView(AppModel& model, QWidget* parent = nullptr);
    ContentView(AppModel& model, const char* version, const char* buildNumber, QWidget* parent = nullptr);

    void setAppearance(Appearance appearance);
    Appearance appearance() const { return appearance_; }
    const ContentTheme& theme() const { return theme_; }
    // The menu behind the header's menu button.
    void setPrimaryMenu(QMenu* menu);
    // The system appearance follows the desktop's light or dark preference where it states one, the
    // application palette otherwise.
    void followDesktop(DesktopAppearance* desktop);

  signals:
    // The colours changed: the window around the view follows them.
    void themeChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyTheme();
    bool systemIsDark() const;
    void systemAppearanceChanged();
    void syncPills();

    AppModel& model_;
    Appearance appearance_ = Appearance::system;
    QPointer<DesktopAppearance> desktop_;
    ContentTheme theme_;
    HeaderView* header_;
    StatusPill* sharePill_;
    StatusPill* extensionPill_;
    MainCard* mainCard_;
    SetUpCard* setUpCard_;
    StatusCard* statusCard_;
    FooterView* footer_;
};

}  // namespace pelk
